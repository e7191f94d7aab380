// life on a web page: the page's backend listens to its events, then the program runs.
#include "platform/web/web_platform.hpp"
#include "shell/program.hpp"

int main() {
    platform::web::StartPage();
    shell::RunProgram();
}
