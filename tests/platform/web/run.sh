#!/usr/bin/env bash
# The program in the browser's engine: the web part of ./test.
#   tests/platform/web/run.sh [NATIVE_BUILD_DIR]     (default build/test, where ./test builds)
# Builds the page and life-script.js with emscripten into build/page; runs every scenario
# script on the native life-script and on life-script.js under node, wanting the same
# statuses, output and files, on the SIMD128 build and on the portable one; then plays the
# page in headless Chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
native=$(cd "${1:-$root/build/test}" && pwd)
page=$root/build/page
cd "$root"

echo "== web: building the page and life-script.js with emscripten into build/page"
scripts/build-web "$page"

echo "== web: the engine's path in each build against the plain walks, under node"
node "$root/build/wasm/engine-paths-check.js"
node "$root/build/wasm-simd/engine-paths-check.js"

echo "== web: the wasm life-script under node against the native one, on every scenario script"
LIFE_SCRIPT_TWIN="node $page/life-script.js" "$native/scenario_tests" --gtest_brief=1
echo "== web: the same with the portable build (LIFE_SCRIPT_SIMD=0)"
LIFE_SCRIPT_SIMD=0 LIFE_SCRIPT_TWIN="node $page/life-script.js" "$native/scenario_tests" --gtest_brief=1

echo "== web: the page in headless Chromium (the system's own; no browser is downloaded)"
(cd tests/platform/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
LIFE_PAGE_DIR=$page LIFE_TITLE_WORDS=$native/title_words node --test \
  tests/platform/web/page.test.js tests/platform/web/page_patterns.test.js tests/platform/web/page_speed.test.js \
  tests/platform/web/page_controls.test.js
