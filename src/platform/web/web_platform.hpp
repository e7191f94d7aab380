// Starting the web page's backend, for main().
#pragma once

namespace platform::web {

// Listens to the page's events; the program may start after it.
void StartPage();

}  // namespace platform::web
