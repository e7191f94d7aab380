// OfferPattern: every backend's offers go to the one reader its main installed.
#include "platform/platform.hpp"

namespace platform {
namespace {
PatternReader reader = nullptr;
}  // namespace

void SetPatternReader(PatternReader installed) { reader = installed; }

PatternAnswer OfferPattern(std::string_view name, std::string_view bytes) {
    if (reader == nullptr) return {false, "patterns cannot be opened here"};
    return reader(name, bytes);
}

}  // namespace platform
