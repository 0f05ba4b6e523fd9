// Start-up of pelto beside a bare Qt window with a plain text editor, both
// started in turn on one private X server, so both meet the same load:
//
//   bench_startup [-runs N] [-display :D] [PELTO BARE_WINDOW]
//
// Each is started empty, then with the largest document, in Shift_JIS, named
// on the command line (the bare window reads and decodes it into its editor).
//
// A start is timed from the fork to the end of the first burst of drawing on
// screen after the program's first window is mapped: what a user sees, not
// when the program thinks it is done. The X server reports the drawing
// (DAMAGE on the root window), so neither program needs a hook. The peak
// resident size comes from the kernel's accounting of the ended child.
#include "common/encoded_text.h"
#include "common/large_document.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Drawing that stops for this long counts as done. Well below the cursor's
// blink, well above the gaps between the pieces of one window's paint.
constexpr auto QuietAfterDrawing = std::chrono::milliseconds(150);
constexpr auto GiveUpAfter = std::chrono::seconds(30);

struct Start {
    double mappedMs = 0;
    double drawnMs = 0;
    double peakMb = 0;
};

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "bench_startup: %s\n", why.c_str());
    std::exit(1);
}

// Starts Xvfb on a free display and returns the display's name.
std::string startXvfb(pid_t* server)
{
    int fds[2];
    if (pipe(fds) != 0)
        fail("no pipe");
    *server = fork();
    if (*server == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        fail("Xvfb did not start (is it installed?)");
    return ":" + number;
}

class Screen {
public:
    explicit Screen(const std::string& display)
        : display_(display)
    {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            fail("cannot open display " + display);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(
            connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));

        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        // On the root, drawing in any window on it is reported.
        xcb_damage_create(connection_, xcb_generate_id(connection_), root_,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(connection_);
    }

    ~Screen() { xcb_disconnect(connection_); }

    Start measure(const char* program, const std::string& document = std::string())
    {
        drain();
        Start start;
        const Clock::time_point launched = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            // Their warnings would only bury the figures.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            if (document.empty())
                execl(program, program, static_cast<char*>(nullptr));
            else
                execl(program, program, document.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (child < 0)
            fail("cannot fork");

        std::optional<Clock::time_point> mapped;
        std::optional<Clock::time_point> lastDrawn;
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (now - launched > GiveUpAfter) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                fail(std::string(program) + " showed no window");
            }
            if (lastDrawn && now - *lastDrawn >= QuietAfterDrawing)
                break;
            if (mapped && !lastDrawn && now - *mapped > std::chrono::seconds(2))
                lastDrawn = mapped;  // nothing drawn: shown as mapped
            std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(
                waitForEvent(lastDrawn ? *lastDrawn + QuietAfterDrawing : now + std::chrono::milliseconds(100)),
                &free);
            if (!event)
                continue;
            const Clock::time_point at = Clock::now();
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY && !mapped) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
                if (map->event == root_ && !map->override_redirect)
                    mapped = at;
            } else if (type == damageEvent_ && mapped) {
                lastDrawn = at;
            }
        }
        start.mappedMs = msBetween(launched, *mapped);
        start.drawnMs = msBetween(launched, *lastDrawn);

        kill(child, SIGTERM);
        int status = 0;
        rusage usage{};
        if (wait4(child, &status, 0, &usage) != child)
            fail("lost the child");
        start.peakMb = usage.ru_maxrss / 1024.0;  // Linux counts kilobytes
        return start;
    }

private:
    // Takes what is already queued, or waits until `until` for one event.
    xcb_generic_event_t* waitForEvent(Clock::time_point until)
    {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
            return event;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        if (left.count() > 0 && poll(&fd, 1, int(left.count())) < 0 && errno != EINTR)
            fail("poll failed");
        if (xcb_connection_has_error(connection_))
            fail("lost the X server");
        return xcb_poll_for_event(connection_);
    }

    // The last program's windows are gone and their traces read.
    void drain()
    {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(300);
        while (Clock::now() < until)
            free(waitForEvent(until));
    }

    std::string display_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0;
};

void report(const char* name, const std::vector<Start>& starts)
{
    std::vector<double> mapped, drawn, peak;
    for (const Start& s : starts) {
        mapped.push_back(s.mappedMs);
        drawn.push_back(s.drawnMs);
        peak.push_back(s.peakMb);
    }
    std::printf("%-12s mapped %7.1f ms   drawn %7.1f ms   peak %6.1f MB   (drawn: min %.1f, max %.1f)\n",
                name, median(mapped), median(drawn), median(peak),
                *std::min_element(drawn.begin(), drawn.end()), *std::max_element(drawn.begin(), drawn.end()));
}

double medianOf(const std::vector<Start>& starts, double Start::*field)
{
    std::vector<double> values;
    for (const Start& s : starts)
        values.push_back(s.*field);
    return median(values);
}

void run(Screen& screen, const std::vector<const char*>& programs, int runs, const std::string& document,
         const char* what)
{
    // One start each unmeasured: the libraries and the file come into the page cache.
    screen.measure(programs[0], document);
    screen.measure(programs[1], document);

    std::vector<Start> pelto, bare;
    for (int run = 0; run < runs; ++run) {
        // Taking turns at going first evens out a load that builds up.
        const bool peltoFirst = run % 2 == 0;
        const Start first = screen.measure(programs[peltoFirst ? 0 : 1], document);
        const Start second = screen.measure(programs[peltoFirst ? 1 : 0], document);
        pelto.push_back(peltoFirst ? first : second);
        bare.push_back(peltoFirst ? second : first);
    }

    std::printf("%s: %d starts each, medians:\n", what, runs);
    report("pelto", pelto);
    report("bare window", bare);
    std::printf("ratio        mapped %.2fx   drawn %.2fx   peak %.2fx\n",
                medianOf(pelto, &Start::mappedMs) / medianOf(bare, &Start::mappedMs),
                medianOf(pelto, &Start::drawnMs) / medianOf(bare, &Start::drawnMs),
                medianOf(pelto, &Start::peakMb) / medianOf(bare, &Start::peakMb));
}

} // namespace

int main(int argc, char* argv[])
{
    int runs = 9;
    std::string display;
    std::vector<const char*> programs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "-display") && i + 1 < argc)
            display = argv[++i];
        else if (argv[i][0] == '-')
            fail("usage: bench_startup [-runs N] [-display :D] [PELTO BARE_WINDOW]");
        else
            programs.push_back(argv[i]);
    }
    if (programs.empty())
        programs = {PELTO_EXECUTABLE, BARE_WINDOW_EXECUTABLE};
    if (programs.size() != 2)
        fail("give both programs or neither");

    pid_t server = 0;
    if (display.empty())
        display = startXvfb(&server);
    {
        Screen screen(display);
        const QTemporaryDir folder;
        if (!folder.isValid())
            fail("no temporary folder");
        const QString path = QDir(folder.path()).filePath(QStringLiteral("large.html"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(encoded(TextEncoding::ShiftJis, largeDocument())) < 0)
            fail("cannot write the Shift_JIS document");
        file.close();

        run(screen, programs, runs, std::string(), "empty start");
        run(screen, programs, runs, QFile::encodeName(path).toStdString(),
            "the largest document in Shift_JIS on the command line");
    }
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    return 0;
}
