// exprtrace: shows the three techniques at work on one text. The lexemes,
// every step of tablecheck's walk, every call and test of callcheck's
// descent, every move of shiftcheck's shift-reduce parse, and the verdict,
// explained; as text, or as JSON Lines for scripts.
#include "exprtrace/output.h"
#include "exprtrace/tracer.h"

#include "driver/flushout.h"
#include "driver/stackroom.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

namespace {

constexpr const char* program = "exprtrace";
constexpr char outOfMemory[] = "exprtrace: out of memory while tracing the text\n";
constexpr int usageStatus = 2;

const char* const usageText =
    "usage: exprtrace [--lexemes] [--walk] [--descent] [--shift] [--verdict] [--json] [--] TEXT\n"
    "       exprtrace -h | --help | --version\n"
    "Traces TEXT through the lexer, tablecheck's table walk, callcheck's\n"
    "recursive descent and shiftcheck's shift-reduce parse, and explains the\n"
    "verdict. The options choose what is shown (all five sections without\n"
    "one; --calls and --shifts are older names of --descent and --shift);\n"
    "--json writes the events as JSON Lines, ending with a summary line.\n"
    "A TEXT that begins with - follows --.\n";

const char* const versionText = "exprtrace " EXPRCHECK_VERSION "\n";

// Options set what is shown; the first argument that is no option is TEXT.
struct commandLine {
    exprtrace::options shown;
    const char* text = nullptr;
    std::string error;
    const char* answer = nullptr;  // what --help or --version prints instead
};

// The programs have no table-driven LL(1) parse: exprlab derives one.
bool option(std::string_view arg, exprtrace::options& shown, const char*& answer) {
    if (const std::optional<exprtrace::section> s = exprtrace::sectionOf(arg);
        s && *s != exprtrace::section::ll1)
        shown.show(*s);
    else if (arg == "--json")
        shown.json = true;
    else if (arg == "--help" || arg == "-h")
        answer = usageText;
    else if (arg == "--version")
        answer = versionText;
    else
        return false;
    return true;
}

// The option is echoed as the trace spells bytes, so that no control
// character of it reaches the terminal.
std::string unknown(std::string_view arg) {
    return "unknown option " + exprtrace::shownText(arg) +
           "; a TEXT that begins with - follows --, as in: exprtrace -- '" +
           exprtrace::shownText(arg) + "'";
}

commandLine parse(int argc, char** argv) {
    commandLine c;
    bool options = true;
    for (int i = 1; i < argc && c.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--")
            options = false;
        else if (options && arg.size() > 1 && arg[0] == '-')
            c.error = option(arg, c.shown, c.answer) ? "" : unknown(arg);
        else if (c.text != nullptr)
            c.error = "more than one TEXT";
        else
            c.text = argv[i];
    }
    if (c.shown.shown.none())
        c.shown = exprtrace::options::all(c.shown.json);
    return c;
}

// How writing ended, err being the first error the trace met. A reader
// that has gone away wanted no more: that ends the program quietly, whether
// it went while the trace streamed or before the last of it was flushed.
int finishWriting(int err) {
    if (err == 0) {
        errno = 0;
        if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
            err = errno != 0 ? errno : EIO;
    }
    return err == 0 || err == EPIPE ? 0 : driver::writeFailed(program, err);
}

int finish(const exprtrace::output& out, const exprtrace::summary& sum) {
    if (sum.stackError != 0)
        return driver::stackRefused(program, "the descent", sum.stackBytes, !sum.stackMeasured,
                                    sum.stackError);
    return finishWriting(out.errorNumber());
}

int run(const commandLine& c) {
    exprtrace::output out(stdout);
    const exprtrace::summary sum = exprtrace::trace(c.text, c.shown, out);
    return finish(out, sum);
}

}  // namespace

int main(int argc, char** argv) {
    driver::writeErrorsAsValues();
    std::set_new_handler(driver::outOfMemory<outOfMemory>);
    const commandLine c = parse(argc, argv);
    if (c.answer != nullptr && c.error.empty()) {
        (void)std::fputs(c.answer, stdout);
        return finishWriting(0);
    }
    if (!c.error.empty() || c.text == nullptr) {
        if (c.error.empty())
            (void)std::fputs(usageText, stderr);
        else
            (void)std::fprintf(stderr, "%s: %s (see exprtrace --help)\n", program, c.error.c_str());
        return usageStatus;
    }
    driver::oneArena();
    return driver::withDriverStack([&](std::size_t /*room*/) { return run(c); });
}
