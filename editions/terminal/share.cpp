#include "editions/terminal/share.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editions/terminal/recording_file.h"
#include "platform/base/program_line.h"
#include "platform/recording/game_code.h"

namespace editions {

int share(const Options& options) {
    std::string name;
    std::string message;
    const std::optional<platform::Recording> recording =
        loadReplay(options.sharePath, name, message);
    if (!recording) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 2;
    }
    std::string page = options.pageAddress;
    if (const char* fromTheEnvironment = std::getenv("KAZOOTRON_PAGE_URL");
        page.empty() && fromTheEnvironment != nullptr) {
        page = fromTheEnvironment;
    }
    const std::string code = platform::gameCodeOf(*recording);
    std::string answer = code + "\n";
    if (!page.empty()) {
        answer += platform::gameLink(page, code) + "\n";
    }
    std::fputs(answer.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        platform::sayProblem("write error: " + std::string(std::strerror(errno)));
        return 1;
    }
    return 0;
}

}  // namespace editions
