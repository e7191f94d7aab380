// Every name given is kept (a few bytes a save), so even a clock set back repeats none.
#include "platform/web/picture_name.hpp"

#include <set>

namespace platform::web::picture_name {
namespace {

std::set<std::string> given;

}  // namespace

std::string Next(const std::string& stamp) {
    std::string name = stamp + ".png";
    for (int n = 2; given.contains(name); ++n) name = stamp + "-" + std::to_string(n) + ".png";
    given.insert(name);
    return name;
}

}  // namespace platform::web::picture_name
