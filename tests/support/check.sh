# The shell tests' one check and its counters (source it): check NAME COMMAND... passes
# when the command succeeds; `passed` and `failed` count the checks so far.
passed=0
failed=0
check() {
    local name=$1
    shift
    if "$@"; then
        echo "ok: $name"
        passed=$((passed + 1))
    else
        echo "FAILED: $name"
        failed=$((failed + 1))
    fi
}
