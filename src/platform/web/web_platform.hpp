// Starting the web page's backend, for main().
#pragma once

namespace platform::web {

// Listens to the page's events and takes its address's speed; the program may start after it.
void StartPage();

}  // namespace platform::web
