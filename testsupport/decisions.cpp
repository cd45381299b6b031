/*
 * Compares where the tracer says a text fails with where the parsers stop when run on the same
 * text. decisionFaults traces the text once, keeps the deciding events, runs the three checkers
 * afresh and hands both sides to one check per technique and one for the reason. Each check
 * answers an empty string when the sides agree and a sentence otherwise. The expected reason comes
 * from reasonByRules, which reads the lexemes again up to the stop without looking at the trace.
 */
#include "testsupport/decisions.h"

#include "testsupport/wholecheck.h"

#include "exprtrace/tracer.h"

#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "tablecheck/parser.h"

#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace testing_support {

namespace {

using json = nlohmann::json;

bool endsOperand(int t) {
    return t == lexer::termIdent || t == lexer::termNumber || t == lexer::termClose;
}

bool beginsOperand(int t) {
    return t == lexer::termIdent || t == lexer::termNumber || t == lexer::termOpen;
}

// Reads as many lexemes as the check did, so the last code is that of the lexeme it stopped at. n
// must be at least 1, since reasonByRules takes the last element.
std::vector<int> firstTerms(const std::string& text, int n) {
    const lexer::wordList words;
    return lexer::overText(text.c_str(),
                           [&](lexer::lexAnalyzer& analyzer) {
                               std::vector<int> terms;
                               terms.reserve(static_cast<std::size_t>(n));
                               for (int i = 0; i < n; ++i)
                                   terms.push_back(words.code(analyzer.getLexem()));
                               return terms;
                           })
        .first;
}

// The events of the whole trace, every section shown, that decide: those
// that say they fail, the verdict and the summary. Only they are parsed: a
// long text's trace has many thousand lines.
std::vector<json> traceEvents(const std::string& text) {
    // open_memstream makes buffer and size valid only when the stream is flushed or closed, so
    // they are read after fclose. The memory is then this function's to free, once the text is
    // copied into lines.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    exprtrace::output out(memory);
    using exprtrace::section;
    (void)exprtrace::trace(
        text,
        exprtrace::options::of({section::walk, section::descent, section::shift, section::verdict},
                               true),
        out);
    (void)std::fclose(memory);
    std::istringstream lines(std::string(buffer, size));
    std::free(buffer);
    // The search for "fails" would also let a line with the value false through; fails() sorts
    // those out later. The summary has to come last, because reasonFaults takes it with back().
    std::vector<json> events;
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"fails\": ") != std::string::npos || line.rfind("{\"verdict\"", 0) == 0 ||
            line.rfind("{\"summary\"", 0) == 0)
            events.push_back(json::parse(line));
    return events;
}

struct walkEnd {
    int result;
    std::int32_t state;
    std::int32_t steps;
    int lexemes;
};

walkEnd tableWalk(const std::string& text) {
    return checkWith<tablecheck::parser>(
        text, [](const tablecheck::parser& p, int result, int lexemes) {
            return walkEnd{result, static_cast<std::int32_t>(p.curState), p.stepCnt, lexemes};
        });
}

// contains is asked first because nlohmann's [] on a const object must not be given a missing key.
bool fails(const json& body) {
    return body.contains("fails") && body["fails"] == true;
}

// The events of one kind that carry "fails": true, their bodies.
std::vector<json> failing(const std::vector<json>& events,
                          std::initializer_list<const char*> kinds) {
    std::vector<json> out;
    for (const json& e : events)
        for (const char* kind : kinds)
            if (e.contains(kind) && fails(e[kind]))
                out.push_back(e[kind]);
    return out;
}

// A well-formed text has no failing event, a malformed one has one: what
// is wrong with the count, for a text where one of those does not hold.
std::string countFaults(const std::vector<json>& decided, int result, const std::string& technique,
                        const std::string& event) {
    // The checks come here when the text is well-formed or the number of failing events is not
    // one, so for a malformed text there is always something to report, be it 0 events or 2.
    if (result == 0)
        return decided.empty() ? "" : "a well-formed " + technique + " has a failing " + event;
    return "the " + technique + " has " + std::to_string(decided.size()) + " failing " + event +
           "s";
}

// A failed choice is a counted step that leaves the table; every other
// failure is decided in the pass after the last step, in the state the walk
// stopped in, or before any state when the first lexeme is no terminal.
std::string walkFaults(const std::vector<json>& events, const walkEnd& walk) {
    const std::vector<json> decided = failing(events, {"step"});
    if (walk.result == 0 || decided.size() != 1)
        return countFaults(decided, walk.result, "walk", "step");
    const json& s = decided[0];
    if (walk.result == tablecheck::stateOutside) {
        // For "a+" the walk takes 18 steps, so the failing event must be step 18, with no next
        // state.
        const bool choice = s["state"].is_number() && s["state"].get<int>() <= 10;
        return choice && s["n"] == walk.steps && s["next"].is_null()
                   ? ""
                   : "a failed choice is not the last step: " + s.dump();
    }
    // "#" fails at lexeme 1, with neither a state nor a step number; "a#" has read 2 lexemes and
    // goes on to the comparison with the walk's state below.
    if (walk.result == tablecheck::lexicalError && walk.lexemes == 1)
        return s["state"].is_null() && s["n"].is_null() ? "" : "the first lexeme: " + s.dump();
    return s["n"].is_null() && s["state"] == walk.state
               ? ""
               : "not the state the walk stopped in (" + std::to_string(walk.state) +
                     "): " + s.dump();
}

std::string descentFaults(const std::vector<json>& events, const checkResult& calls) {
    const std::vector<json> decided = failing(events, {"test", "need"});
    if (calls.result == 0 || decided.size() != 1)
        return countFaults(decided, calls.result, "descent", "event");
    // Lexemes are counted from 1 and the check reads none past the one it stops at, so the number
    // handed out is also that lexeme's number: 3 for "(a", where the end is the third.
    return decided[0]["lexeme"] == calls.lexemes
               ? ""
               : "not the lexeme callcheck stopped at (" + std::to_string(calls.lexemes) +
                     "): " + decided[0].dump();
}

// The error that ends the shift-reduce parse is its one failing action, on
// the lookahead where shiftcheck stopped.
std::string shiftFaults(const std::vector<json>& events, const checkResult& shifts) {
    const std::vector<json> decided = failing(events, {"act"});
    if (shifts.result == 0 || decided.size() != 1)
        return countFaults(decided, shifts.result, "shift-reduce parse", "action");
    return decided[0]["lexeme"] == shifts.lexemes && decided[0]["action"] == "error"
               ? ""
               : "not the lexeme shiftcheck stopped at (" + std::to_string(shifts.lexemes) +
                     "): " + decided[0].dump();
}

std::string reasonFaults(const std::string& text, const std::vector<json>& events,
                         const checkResult& calls) {
    const json& stop = events.back()["summary"]["stop"];
    if (calls.result == 0)
        return stop.is_null() ? "" : "a well-formed text has a stop";
    const std::string rules = reasonByRules(text, calls.lexemes);
    if (stop["reason"] != rules)
        return "the summary gives " + stop["reason"].dump() + ", the rules " + rules;
    // The verdict event must give the same reason as the summary; a trace without a verdict event
    // counts as a fault too.
    const auto verdict = std::find_if(events.begin(), events.end(),
                                      [](const json& e) { return e.contains("verdict"); });
    return verdict != events.end() && (*verdict)["verdict"]["reason"] == rules
               ? ""
               : "the verdict event does not give " + rules;
}

}  // namespace

// The order of the tests matters, since each relies on the earlier ones having returned. For "#",
// the negative code must be asked about first, or the text would pass for missing-operand.
std::string reasonByRules(const std::string& text, int stop) {
    const std::vector<int> terms = firstTerms(text, stop);
    const int found = terms.back();
    const bool hasBefore = terms.size() > 1;
    // termEnd only fills the place: without a lexeme before, the tests below return before they
    // look at it.
    const int before = hasBefore ? terms[terms.size() - 2] : lexer::termEnd;
    // Counts the "(" still open before the stopping lexeme, which is itself left out. "(a" gives
    // 1, so the end means unclosed-paren; "a)" gives 0, so the ")" means unopened-paren.
    const auto open = std::count(terms.begin(), terms.end() - 1, lexer::termOpen) -
                      std::count(terms.begin(), terms.end() - 1, lexer::termClose);
    if (found < 0)
        return "bad-character";
    if (!hasBefore && found == lexer::termEnd)
        return "empty";
    if (!hasBefore || !endsOperand(before))
        return "missing-operand";
    if (beginsOperand(found))
        return "operand-after-operand";
    if (found == lexer::termClose && open == 0)
        return "unopened-paren";
    if (found == lexer::termEnd && open > 0)
        return "unclosed-paren";
    // An operator after an operand would come here, for example. The sentence takes the place of a
    // reason, so the comparison in reasonFaults fails and prints it.
    return "no rule: after an operand the check does not stop there";
}

std::string decisionFaults(const std::string& text) {
    const std::vector<json> events = traceEvents(text);
    const walkEnd walk = tableWalk(text);
    const checkResult calls = callCheck(text);
    const checkResult shifts = shiftCheck(text);
    std::string faults;
    for (const std::string& f : {walkFaults(events, walk), descentFaults(events, calls),
                                 shiftFaults(events, shifts), reasonFaults(text, events, calls)})
        faults += f.empty() ? "" : f + "\n";
    return faults;
}

}  // namespace testing_support
