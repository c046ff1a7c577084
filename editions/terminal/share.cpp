#include "editions/terminal/share.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "editions/terminal/recording_file.h"
#include "platform/base/printable.h"
#include "platform/base/program_line.h"
#include "recording/game_code.h"

namespace editions {
namespace {

// The page the link opens, from --page-url, else KAZOOTRON_PAGE_URL; "" for none. An address
// with a control in it is no page's, and would act on the terminal the link is printed to: it
// is refused, with `problem` set to the line that says so, its controls shown escaped.
std::optional<std::string> pageAddressOf(const Options& options, std::string& problem) {
    std::string page = options.pageAddress;
    std::string source = "--page-url";
    if (const char* fromTheEnvironment = std::getenv("KAZOOTRON_PAGE_URL");
        page.empty() && fromTheEnvironment != nullptr) {
        page = fromTheEnvironment;
        source = "KAZOOTRON_PAGE_URL";
    }
    if (platform::holdsControls(page)) {
        problem = "the page's address (" + source + ") holds a control character: '" +
                  platform::printable(page) + "' is no web address";
        return std::nullopt;
    }
    // A blank would end the link wherever it is pasted.
    if (page.find(' ') != std::string::npos) {
        problem = "the page's address (" + source + ") holds a blank: '" + page +
                  "' is no web address (a blank in one is written %20)";
        return std::nullopt;
    }
    return page;
}

}  // namespace

int share(const Options& options) {
    std::string problem;
    const std::optional<std::string> page = pageAddressOf(options, problem);
    if (!page) {
        platform::sayProblem(problem);
        return 2;
    }
    std::string name;
    std::string message;
    const std::optional<platform::Recording> recording =
        loadReplay(options.sharePath, name, message);
    const std::optional<std::string> code =
        recording ? platform::gameCodeToShare(*recording, name, message) : std::nullopt;
    if (!code) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 2;
    }
    std::string answer = *code + "\n";
    if (!page->empty()) {
        answer += platform::printable(platform::gameLink(*page, *code)) + "\n";
    }
    std::fputs(answer.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        platform::sayProblem("write error: " + std::string(std::strerror(errno)));
        return 1;
    }
    return 0;
}

}  // namespace editions
