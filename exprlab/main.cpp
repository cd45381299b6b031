// exprlab: the grammar laboratory. Reads a grammar over the lexer's
// terminals (the built-in one without --grammar), analyses it for LL(1),
// LR(0), SLR(1), LALR(1) and LR(1) with an example text for each conflict,
// and runs a text through the three techniques derived from it: the
// descent, the walk and the shift-reduce parse, written as exprtrace writes
// the programs'.
#include "exprlab/derive.h"
#include "exprlab/generalreport.h"
#include "exprlab/report.h"
#include "exprlab/runs.h"
#include "exprlab/transform.h"
#include "exprlab/verdict.h"
#include "exprlab/whyreport.h"

#include "exprtrace/output.h"

#include "driver/flushout.h"
#include "driver/stackroom.h"

#include "grammar/analysis.h"
#include "grammar/limits.h"
#include "grammar/notation/builtin.h"
#include "grammar/notation/errors.h"
#include "grammar/notation/warnings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* program = "exprlab";
// An array rather than a pointer because it is a template argument of driver::outOfMemory in main:
// a template can take the address of a named array, but not that of a string literal.
constexpr char outOfMemory[] = "exprlab: out of memory while working on the grammar\n";
// Returned for a bad command line and for a grammar that cannot be read, is refused, or cannot be
// given the transformation or automaton asked for.
constexpr int usageStatus = 2;

const char* const usageText =
    "usage: exprlab [--grammar FILE|-] [--json] [--tables] [--why] [--lexemes] [--walk] "
    "[--descent]\n"
    "               [--ll1] [--shift] [--earley] [--cyk] [--trees N] [--tree K]\n"
    "               [--table slr1|lalr1|lr1] [--dot walk|shift|lalr1|lr1|lexer] [--] [TEXT]\n"
    "       exprlab [--grammar FILE|-] [--json]\n"
    "               --transform left-recursion|left-factor|useless|cnf\n"
    "       exprlab -h | --help | --version\n"
    "Reads a grammar (the built-in one without --grammar; - reads standard input)\n"
    "and shows its sets, its LL(1) table, its LR(0) item sets, its SLR(1), LALR(1)\n"
    "and LR(1) tables and each parser class's verdict, with an example text and\n"
    "whole sentences with their trees for every conflict; with TEXT, also the four\n"
    "techniques derived from the grammar at work on it, and the general parsers:\n"
    "Earley's chart with the text's trees and derivations, and CYK's table.\n"
    "--tables, --lexemes, --walk, --descent, --ll1, --shift, --earley and --cyk\n"
    "choose what is shown\n"
    "(--calls and --shifts are other names of --descent and --shift); --json writes\n"
    "JSON Lines; --why adds why each member of the sets and each entry of the LL(1)\n"
    "and SLR(1) tables is there; --table chooses the table the shift-reduce parse\n"
    "runs on (SLR(1) unless told); --dot writes the derived syntax graph, the LR(0),\n"
    "LALR(1) or LR(1) automaton or the lexer derived from the grammar's terminals\n"
    "for Graphviz; --trees shows up to N of the text's trees (4 unless told),\n"
    "--tree the derivations of the Kth (the first unless told); --transform writes\n"
    "the grammar with its left recursion removed, left-factored, without its useless\n"
    "symbols, or in Chomsky normal form, in the same notation.\n"
    "A TEXT that begins with - follows --.\n";

const char* const versionText = "exprlab " EXPRCHECK_VERSION "\n";

using exprtrace::section;

// What parse makes of the arguments. The pointers into argv are not copies, so a commandLine must
// not outlive main's arguments; once error is set, the other fields may hold half-made values and
// are not to be used.
struct commandLine {
    // Null stands for the built-in grammar, and "-" for standard input.
    const char* grammarFile = nullptr;
    const char* text = nullptr;
    bool tables = false;
    bool why = false;
    exprtrace::options shown;
    // Empty for no picture, else one of the five keys valueOption lets through; run relies on that
    // when it picks the drawing.
    std::string dot;
    grammar::lrClass table = grammar::lrClass::slr1;
    std::optional<exprlab::transformation> transform;
    bool earley = false;  // the general parsers' sections, in the text form
    bool cyk = false;
    exprlab::generalOptions general;
    // Empty while the arguments make sense; the first error ends the reading of them.
    std::string error;
    const char* answer = nullptr;  // what --help or --version prints instead
};

// A count of 1 to the most trees shown; 0 where it is none.
std::size_t countOf(const char* value) {
    // A string_view must not be built from a null pointer, so a missing value is read as an empty
    // one and gives 0.
    const std::string_view v = value != nullptr ? value : "";
    // Three digits at most keep the sum below from overflowing whatever is typed. Leading zeros
    // count towards the length: "004" is 4, while "0004" is refused.
    if (v.empty() || v.size() > 3 ||
        !std::all_of(v.begin(), v.end(), [](char d) { return d >= '0' && d <= '9'; }))
        return 0;
    // For "12" the sum goes 0, 1, then 1 * 10 + 2 = 12.
    const std::size_t n =
        std::accumulate(v.begin(), v.end(), std::size_t{0}, [](std::size_t sum, char d) {
            return sum * 10 + static_cast<std::size_t>(d - '0');
        });
    // A number past the limit gives the same 0 as no number at all, so the caller has one value to
    // test for.
    return n <= grammar::mostShownTrees ? n : 0;
}

// An option that takes the next argument: --grammar FILE, --dot walk|shift|lexer,
// --table slr1|lalr1|lr1.
bool valueOption(std::string_view arg, const char* value, commandLine& c) {
    // The value is taken as it stands, even where it looks like an option: "--grammar --json"
    // names a file called --json.
    if (arg == "--grammar") {
        c.grammarFile = value;
    } else if (arg == "--transform") {
        // An unknown name leaves transform empty, which is told from an option never given only by
        // the error set here.
        c.transform = exprlab::transformationNamed(value != nullptr ? value : "");
        if (!c.transform)
            c.error = "--transform takes " + exprlab::transformationKeys();
    } else if (arg == "--trees" || arg == "--tree") {
        // Both options share one range and one message, so n refers to whichever field the option
        // sets. A bad value does leave 0 there, but the error keeps the run from starting.
        std::size_t& n = arg == "--trees" ? c.general.trees : c.general.tree;
        n = countOf(value);
        if (n == 0)
            c.error = std::string(arg) + " takes a number from 1 to " +
                      std::to_string(grammar::mostShownTrees);
    } else if (arg == "--dot") {
        c.dot = value != nullptr ? value : "";
        if (c.dot != "walk" && c.dot != "shift" && c.dot != "lalr1" && c.dot != "lr1" &&
            c.dot != "lexer")
            c.error = "--dot takes walk, shift, lalr1, lr1 or lexer";
    } else if (arg == "--table") {
        const std::string_view named = value != nullptr ? value : "";
        const auto* found =
            std::find_if(grammar::lrClasses.begin(), grammar::lrClasses.end(),
                         [&](const grammar::lrClassRow& row) { return named == row.key; });
        if (found == grammar::lrClasses.end())
            c.error = "--table takes slr1, lalr1 or lr1";
        else
            c.table = found->of;
    } else {
        return false;
    }
    // Comes after the branches so that it replaces their message: a closing "--dot" is told that
    // it needs a value, not which values there are.
    if (value == nullptr)
        c.error = std::string(arg) + " needs a value";
    // True even for a bad value, since it only says that the option was one of these; the caller
    // looks at c.error for the rest.
    return true;
}

// The sections a trace has, but for the verdict, which the lab does not
// explain; and the tables.
bool option(std::string_view arg, commandLine& c) {
    // The verdict's name, if sectionOf gives it, falls through to the other tests and ends as an
    // unknown option. --why switches the tables on as well, because run writes the reasons only
    // along with them.
    if (const std::optional<section> s = exprtrace::sectionOf(arg); s && *s != section::verdict)
        c.shown.show(*s);
    else if (arg == "--tables")
        c.tables = true;
    else if (arg == "--why")
        c.tables = c.why = true;
    else if (arg == "--json")
        c.shown.json = true;
    else if (arg == "--earley")
        c.earley = true;
    else if (arg == "--cyk")
        c.cyk = true;
    else if (arg == "--help" || arg == "-h")
        c.answer = usageText;
    else if (arg == "--version")
        c.answer = versionText;
    else
        return false;
    return true;
}

// Reads the arguments, then refuses combinations that make no sense, and only then fills in what
// is shown by default. The defaults must stay last: they set tables and sections, which the checks
// before them would take for the user's own choices and refuse.
commandLine parse(int argc, char** argv) {
    commandLine c;
    // False once "--" is met; from then on each argument is a TEXT, a second "--" included.
    bool options = true;
    for (int i = 1; i < argc && c.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        // Options with a value are tried first because they use up two arguments. A lone "-" or an
        // empty argument is too short to be an option and counts as the TEXT.
        if (options && arg == "--")
            options = false;
        else if (options && valueOption(arg, i + 1 < argc ? argv[i + 1] : nullptr, c))
            ++i;
        else if (options && arg.size() > 1 && arg[0] == '-')
            c.error = option(arg, c) ? ""
                                     : "unknown option " + exprtrace::shownText(arg) +
                                           "; a TEXT that begins with - follows --";
        else if (c.text != nullptr)
            c.error = "more than one TEXT";
        else
            c.text = argv[i];
    }
    // The general parsers have flags of their own outside c.shown.shown, so "nothing chosen" has
    // to test both.
    const bool general = c.earley || c.cyk;
    // --why is caught here too, through the tables flag it sets. --json is not refused, as the
    // transformed grammar has a JSON form.
    if (c.error.empty() && c.transform &&
        (c.text != nullptr || c.tables || c.shown.shown.any() || general || !c.dot.empty()))
        c.error = "--transform writes a grammar alone: no TEXT, --tables, --dot or technique";
    // A technique or the lexemes chosen show a text's run: without one,
    // there is nothing to show.
    if (c.error.empty() && c.answer == nullptr && (c.shown.shown.any() || general) &&
        c.text == nullptr)
        c.error = "--lexemes, --walk, --descent, --ll1, --shift, --earley and --cyk show a TEXT "
                  "at work: give one";
    // Nothing chosen: the tables, and with a text every technique at work.
    if (!c.tables && c.shown.shown.none() && !general) {
        // This is also reached with --dot or --transform alone, so tables being true does not
        // prove that tables will be written; run tests dot and transform as well.
        c.earley = c.cyk = true;
        c.tables = true;
        // The options are built anew here, so the json flag already read has to be handed back in.
        c.shown = exprtrace::options::of(
            {section::lexemes, section::walk, section::descent, section::ll1, section::shift},
            c.shown.json);
        // The text form leaves the lexemes out unless --lexemes asks for them; the JSON form keeps
        // them.
        if (!c.shown.json)
            c.shown.shown.reset(static_cast<std::size_t>(section::lexemes));
    }
    return c;
}

// The grammar's text: the file's, standard input's, or the built-in one's;
// none, with a line said, where it cannot be read.
std::optional<std::string> grammarText(const char* file) {
    if (file == nullptr)
        return std::string(grammar::builtinText);
    // Binary mode keeps the file's bytes as they are on platforms that would otherwise translate
    // line ends.
    std::FILE* in = std::strcmp(file, "-") == 0 ? stdin : std::fopen(file, "rb");
    if (in == nullptr) {
        (void)std::fprintf(stderr, "%s: cannot read %s: %s\n", program,
                           exprtrace::shownText(file).c_str(), std::strerror(errno));
        return std::nullopt;
    }
    // Can end up to one buffer longer than the limit, since the size is tested only between reads.
    std::string text;
    char buffer[4096];
    // One byte past the limit is enough to refuse the grammar for its length.
    while (text.size() <= grammar::maxTextBytes) {
        // A short count means either the end of the input or an error; ferror tells them apart
        // after the loop.
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        text.append(buffer, n);
        if (n < sizeof buffer)
            break;
    }
    // Asked before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(in) != 0;
    if (in != stdin)
        (void)std::fclose(in);
    // What was read before the error is thrown away, so half a grammar is never analysed. The
    // message gives no cause, as fclose may have changed errno by now.
    if (failed) {
        (void)std::fprintf(stderr, "%s: cannot read %s\n", program,
                           exprtrace::shownText(file).c_str());
        return std::nullopt;
    }
    return text;
}

// The last step of each path through run that writes results: a write error that out has kept
// decides the exit status, and otherwise finishOutput does.
int finishWriting(const exprtrace::output& out) {
    if (out.failed())
        return driver::writeFailed(program, out.errorNumber());
    return driver::finishOutput(program, 0);
}

void writeLines(exprtrace::output& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        out.line(line);
}

// The grammar transformed, in the notation or as a line of JSON.
int transformed(const commandLine& c, const std::string& source, const grammar::grammar& g) {
    // transform must be set, which run tests before it calls this.
    const exprlab::transformed t = exprlab::transform(g, *c.transform);
    if (!t.refused.empty()) {
        (void)std::fprintf(stderr, "%s: %s: %s\n", program, source.c_str(), t.refused.c_str());
        return usageStatus;
    }
    // Made only after the refusal above, so a refused transformation writes nothing to standard
    // output.
    exprtrace::output out(stdout, exprtrace::output::onFailure::stop);
    // The notation's last character is cut off because line ends the line itself; leaving it would
    // add an empty one.
    if (c.shown.json)
        out.line(exprlab::transformedJson(t));
    else
        out.line(std::string_view(t.grammar).substr(0, t.grammar.size() - 1));
    return finishWriting(out);
}

// Goes from the grammar's text to the read grammar, then either transforms it or analyses it and
// writes a picture, or else the tables and the runs. Each refusal goes to standard error and
// returns before anything is written to standard output, so a caller that pipes the output never
// gets half a result from a refused grammar.
int run(const commandLine& c) {
    const std::optional<std::string> text = grammarText(c.grammarFile);
    if (!text)
        return usageStatus;
    const std::string source =
        c.grammarFile == nullptr ? "built-in grammar" : exprtrace::shownText(c.grammarFile);
    const grammar::readResult read = grammar::read(*text);
    if (!read.ok()) {
        (void)std::fprintf(stderr, "%s: %s:%s\n", program, source.c_str(),
                           grammar::errorLine(read.error, *text).c_str());
        return usageStatus;
    }
    // A repeated production is only a warning: the run goes on, and the lines go to standard error
    // so that JSON on standard output stays readable by a program.
    for (const grammar::repeated& r : grammar::repeatedProductions(read.read))
        (void)std::fprintf(stderr, "%s: %s:%s\n", program, source.c_str(),
                           grammar::warningLine(read.read, r).c_str());
    if (c.transform)
        return transformed(c, source, read.read);
    // The runs and the pictures need the sets and the SLR(1) table alone,
    // unless the run or the picture is of another table: a picture is
    // drawn without the conflicts' examples, which it does not show.
    const bool lookaheads = c.table != grammar::lrClass::slr1 || c.dot == "lalr1" || c.dot == "lr1";
    // dot is tested beside tables because "--dot walk" alone has tables set by default. That
    // command gets depth runs, "--dot lr1" gets tables, and a plain call without arguments gets
    // everything.
    const grammar::analysed analysed =
        grammar::analyse(read.read, c.tables && c.dot.empty() ? grammar::depth::everything
                                    : lookaheads              ? grammar::depth::tables
                                                              : grammar::depth::runs);
    if (!analysed.done) {
        (void)std::fprintf(stderr, "%s: %s: %s\n", program, source.c_str(),
                           analysed.refused.c_str());
        return usageStatus;
    }
    // Refers into analysed, which has to stay alive until the end of the function.
    const grammar::analysis& a = *analysed.done;
    // A trace nobody can read is not worth finishing.
    exprtrace::output out(stdout, exprtrace::output::onFailure::stop);
    // The analysis can succeed and still have no complete LR(1) automaton, so the picture of it
    // needs a test of its own before lr1Dot is called.
    if (c.dot == "lr1" && !a.lr1.complete) {
        (void)std::fprintf(stderr, "%s: %s: no LR(1) automaton: %s\n", program, source.c_str(),
                           a.lr1Refused.c_str());
        return usageStatus;
    }
    // A picture is written alone: this returns before the tables and the runs, even where a TEXT
    // was given.
    if (!c.dot.empty()) {
        // The last branch needs no test, since parse accepts no key but these five.
        const std::string dot = c.dot == "walk"    ? exprlab::walkDot(a)
                                : c.dot == "shift" ? exprlab::shiftDot(a)
                                : c.dot == "lalr1" ? exprlab::lalrDot(a)
                                : c.dot == "lr1"   ? exprlab::lr1Dot(a)
                                                   : exprlab::lexerDot(a);
        out.line(std::string_view(dot).substr(0, dot.size() - 1));
        return finishWriting(out);
    }
    if (c.tables) {
        // The analysis was made to depth everything here: tables is set, and a picture would have
        // returned above.
        const grammar::explanations explained = grammar::explainConflicts(a);
        const std::optional<grammar::reasons> why =
            c.why ? std::optional(grammar::reasonsOf(a.rules)) : std::nullopt;
        // In JSON the analysis, the reasons if asked for, and the tables are one line each. The
        // first and last are handed over in pieces, so an empty line call has to end them; without
        // it two objects would run together.
        if (c.shown.json) {
            const auto piece = [&](std::string_view s) { out.part(s); };
            exprlab::analysisJson(a, explained, piece);
            out.line("");
            if (why)
                out.line(exprlab::whyJson(a, *why));
            exprlab::tablesJson(a, piece);
            out.line("");
        } else {
            exprlab::analysisText(a, explained, [&](const std::vector<std::string>& lines) {
                writeLines(out, lines);
            });
            if (why)
                exprlab::whyText(a, *why, [&](const std::string& line) { out.line(line); });
        }
    }
    // A TEXT with only --tables or --why is not run, because choosing the tables switches off the
    // default techniques.
    if (c.text != nullptr && (c.shown.shown.any() || c.earley || c.cyk)) {
        // Made for the same table as the run, so that the runs and the verdict speak of the same
        // states.
        const exprtrace::vocabulary words = exprlab::labVocabulary(a, c.table);
        // runText is given out itself, so the sections written below from its result come after
        // whatever it writes.
        const exprlab::labRuns runs =
            exprlab::runText(a, words, c.text, c.shown, out, c.table, std::nullopt,
                             grammar::maxRunSteps, std::nullopt, c.general);
        if (c.shown.json)
            out.line(exprlab::runsJson(a, runs));
        else {
            // The general parsers' sections stand before the report on the runs, and the verdict
            // closes the text.
            if (c.earley)
                writeLines(out, exprlab::earleyText(a, runs.general));
            if (c.cyk)
                writeLines(out, exprlab::cykText(runs.general));
            writeLines(out, exprlab::runsText(a, runs));
            writeLines(out, exprlab::verdictText(words, c.text, runs));
        }
    }
    return finishWriting(out);
}

}  // namespace

int main(int argc, char** argv) {
    driver::writeErrorsAsValues();
    // Set before parse, which already allocates strings, so that running out of memory there is
    // reported too.
    std::set_new_handler(driver::outOfMemory<outOfMemory>);
    const commandLine c = parse(argc, argv);
    // An error wins over an answer: "--help --nonsense" reports the unknown option and prints no
    // help.
    if (c.answer != nullptr && c.error.empty()) {
        (void)std::fputs(c.answer, stdout);
        return driver::finishOutput(program, 0);
    }
    if (!c.error.empty()) {
        (void)std::fprintf(stderr, "%s: %s (see exprlab --help)\n", program, c.error.c_str());
        return usageStatus;
    }
    driver::oneArena();
    // The lambda's result is the exit status. It holds c by reference, which main keeps alive
    // throughout the call.
    return driver::withDriverStack([&](std::size_t /*room*/) {
        // Caught inside the lambda, so that a stopped write becomes a status here and does not
        // unwind through withDriverStack.
        try {
            return run(c);
        } catch (const exprtrace::writeStopped& stopped) {
            return driver::writeFailed(program, stopped.error);
        }
    });
}
