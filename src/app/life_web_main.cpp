// life on a web page: the page's backend listens to its events, then the program runs.
// The backend draws its messages on the picture in the program's own font.
#include "platform/message_overlay.hpp"
#include "platform/web/web_platform.hpp"
#include "screen/font8x8.hpp"
#include "shell/program.hpp"

int main() {
    platform::overlay::SetFont(screen::Font8x8);
    platform::web::StartPage();
    shell::RunProgram();
}
