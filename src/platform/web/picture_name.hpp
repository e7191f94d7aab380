// The names the page's pictures download under: the browser may keep several in one
// folder, so a name is never given twice, also for saves within the same second.
#pragma once

#include <string>

namespace platform::web::picture_name {

// The name for a picture taken at `stamp` (such as life-20260101-120000): the stamp with
// .png, or the first of stamp-2.png, stamp-3.png... not given yet in this page.
std::string Next(const std::string& stamp);

}  // namespace platform::web::picture_name
