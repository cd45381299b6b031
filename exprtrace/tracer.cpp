#include "exprtrace/tracer.h"

#include "exprtrace/explain.h"
#include "exprtrace/reason.h"
#include "exprtrace/watch.h"

#include "callcheck/deepstack.h"
#include "callcheck/parser.h"
#include "tablecheck/parser.h"

#include "lexer/lexanalyzer.h"
#include "lexer/terminal.h"
#include "lexer/textreader.h"

#include <algorithm>
#include <cstdio>

namespace exprtrace {

namespace {

using tracedWalk = tablecheck::parserWith<watch>;
using tracedDescent = callcheck::parserWith<watch>;

constexpr std::size_t headingBytes = 60;
constexpr std::int32_t windowBytes = 30;

void heading(output& out, bool show, const options& shown, const std::string& title) {
    if (show && !shown.json)
        out.line("\n" + title);
}

// The text as the first line shows it: whole when short.
std::string opening(const std::string& text) {
    const std::string head = shownText(text.substr(0, headingBytes));
    return "Text (" + number(static_cast<std::int64_t>(text.size())) +
           (text.size() == 1 ? " byte): " : " bytes): ") + head +
           (text.size() > headingBytes ? " ..." : "");
}

// The first JSON event: the names of the terminal codes and of the
// descent's sets, so that the codes in every later event can be read.
std::string vocabulary() {
    std::string terms;
    for (std::int32_t t = 0; t < lexer::terminalCnt; ++t)
        terms += jsonEvent::object()
                     .number("code", t)
                     .text("name", termName(t))
                     .text("long", termLongName(t))
                     .done() +
                 ", ";
    terms += jsonEvent::object()
                 .number("code", lexer::termLexError)
                 .text("name", termName(lexer::termLexError))
                 .text("long", termLongName(lexer::termLexError))
                 .done();
    std::string sets;
    for (std::uint32_t k = 0; k < callcheck::setTable.size(); ++k)
        sets += (k == 0 ? "" : ", ") +
                jsonEvent::object()
                    .text("name", callcheck::setTable[k].name)
                    .text("proc", std::string(1, callcheck::setTable[k].procedure))
                    .json("members", jsonNumbers(descentList(k)))
                    .done();
    return jsonEvent("vocabulary")
        .json("terminals", "[" + terms + "]")
        .json("sets", "[" + sets + "]")
        .done();
}

void lexemesRun(const std::string& text, recorder& rec) {
    rec.begin(pass::lexemes);
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    watch w{&rec};
    while (analyzer.getLexem(w).code != lexer::termEnd) {
    }
}

std::string tableOutput(int result, std::int32_t steps) {
    return (result == 0 ? "\nAll right.\n" : "\nError.\n") + number(steps);
}

std::string callOutput(int result, std::int32_t lexemes, std::int32_t count) {
    return "\n" + number(result) + " " + number(lexemes) + " " + number(count);
}

// The lexemes around the stop, as the reasons are told from them.
stopContext contextOf(const recorder& rec) {
    stopContext at;
    at.found = rec.current();
    at.hasBefore = rec.hasPrevious();
    at.before = rec.previous();
    at.open = rec.openBefore();
    at.innermostOpen = rec.innermostOpen();
    return at;
}

void walkRun(const std::string& text, recorder& rec, const options& shown, output& out,
             summary& sum) {
    rec.begin(pass::walk);
    heading(out, shown.walk, shown, "Table walk (tablecheck)\n" + recorder::walkHeading());
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    tracedWalk walker(watch{&rec});
    sum.tableResult = walker.parse(&analyzer);
    sum.steps = walker.getStatistic(0);
    sum.tableOutput = tableOutput(sum.tableResult, sum.steps);
    if (sum.tableResult != 0) {
        const stopContext at = contextOf(rec);
        const reason r = classify(at);
        sum.walkStop = at.found.from;
        sum.foundLexeme = at.found;
        sum.found = std::string(bytesOf(at.found, text));
        sum.expected = rec.walkExpected();
        sum.reason = reasonName(r);
        sum.why = sentence(r, at, text);
    }
    if (shown.walk)
        out.line(shown.json ? "{\"walk\": {\"result\": " + number(sum.tableResult) +
                                  ", \"steps\": " + number(sum.steps) +
                                  ", \"output\": " + jsonString(sum.tableOutput) + "}}"
                            : "  tablecheck prints " + jsonString(sum.tableOutput));
}

void descentFigures(const callcheck::deepResult& r, std::int32_t lexemes, summary& sum) {
    sum.stackError = r.error;
    sum.stackBytes = r.stackBytes;
    sum.stackMeasured = r.measured;
    if (r.error != 0)
        return;
    sum.descentRan = true;
    sum.callResult = r.result;
    sum.lexemes = lexemes;
    sum.cCnt = callcheck::cCnt;
    sum.callOutput = callOutput(sum.callResult, sum.lexemes, sum.cCnt);
}

// The descent runs on the stack its text needs, measured as for callcheck.
void watchedRun(const std::string& text, recorder& rec, summary& sum) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    tracedDescent descent(watch{&rec});
    const std::int32_t before = lexer::lCnt;
    const callcheck::deepResult r = callcheck::parseDeep(descent, &analyzer, text.c_str());
    descentFigures(r, lexer::lCnt - before, sum);
    if (sum.descentRan && r.result != 0)
        sum.callStop = rec.current().from;
}

void unwatchedRun(const std::string& text, summary& sum) {
    lexer::textReader reader(text.c_str());
    lexer::lexAnalyzer analyzer(reader);
    callcheck::parser descent;
    const std::int32_t before = lexer::lCnt;
    const callcheck::deepResult r = callcheck::parseDeep(descent, &analyzer, text.c_str());
    descentFigures(r, lexer::lCnt - before, sum);
}

void callsRun(const std::string& text, recorder& rec, const options& shown, output& out,
              summary& sum) {
    if (shown.descent == descentRun::skipped)
        return;
    rec.begin(pass::calls);
    heading(out, shown.calls, shown,
            "Recursive descent (callcheck)\n" + recorder::descentHeading());
    if (shown.descent == descentRun::watched)
        watchedRun(text, rec, sum);
    else
        unwatchedRun(text, sum);
    if (shown.calls && sum.descentRan)
        out.line(shown.json ? "{\"descent\": {\"result\": " + number(sum.callResult) +
                                  ", \"lexemes\": " + number(sum.lexemes) +
                                  ", \"cCnt\": " + number(sum.cCnt) +
                                  ", \"output\": " + jsonString(sum.callOutput) + "}}"
                            : "  callcheck prints " + jsonString(sum.callOutput));
}

// The bytes around the stop, spelt as the Text line spells them, and a
// caret under the first column of the byte the checks stopped at.
std::vector<std::string> caret(const std::string& text, std::int32_t at) {
    const auto length = static_cast<std::int32_t>(text.size());
    const std::int32_t from = std::max(0, at - windowBytes);
    const std::int32_t to = std::min(length, at + windowBytes);
    std::string shownBytes = from > 0 ? "..." : "";
    std::size_t column = shownBytes.size();
    for (std::int32_t i = from; i < to; ++i) {
        if (i == at)
            column = shownBytes.size();
        shownBytes += shownByte(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
    }
    if (at >= to)
        column = shownBytes.size();
    return {"  " + shownBytes + (to < length ? "..." : ""), "  " + std::string(column, ' ') + "^"};
}

std::string names(const std::vector<std::int32_t>& terms) {
    std::string list;
    for (const std::int32_t t : terms)
        list += (list.empty() ? "" : ", ") + jsonString(termLongName(t));
    return list;
}

// The lexeme found, as a sentence names it: its kind and its bytes.
std::string foundName(const lexemeInfo& l, const std::string& text) {
    const std::string bytes = "\"" + shownText(bytesOf(l, text)) + "\"";
    if (isEnd(l))
        return "end of text";
    if (l.term < 0)
        return "rejected byte " + bytes;
    return lexer::isWord(l.term) ? bytes : termLongName(l.term) + " " + bytes;
}

// Where and why a malformed text failed: the lines both forms write.
std::vector<std::string> explanation(const std::string& text, const summary& sum) {
    const auto length = static_cast<std::int32_t>(text.size());
    std::vector<std::string> lines{"malformed: both checks stop at byte " + number(sum.walkStop) +
                                   (sum.walkStop == length ? ", the end of the text" : "")};
    const std::vector<std::string> window = caret(text, sum.walkStop);
    lines.insert(lines.end(), window.begin(), window.end());
    lines.push_back("found:    " + foundName(sum.foundLexeme, text));
    lines.push_back("expected: " + listed(sum.expected));
    lines.push_back("reason:   " + sum.reason);
    lines.push_back("why:      " + sum.why);
    return lines;
}

void verdictText(const std::string& text, const summary& sum, output& out) {
    if (sum.tableResult == 0)
        out.line("  well-formed");
    else
        for (const std::string& line : explanation(text, sum))
            out.line("  " + line);
    out.line("  tablecheck prints " + jsonString(sum.tableOutput) + ": " +
             (sum.tableResult == 0 ? "All right." : "Error.") + " after " +
             counted(sum.steps, "step") + " of the walk");
    if (sum.descentRan)
        out.line("  callcheck prints " + jsonString(sum.callOutput) + ": result " +
                 number(sum.callResult) + ", " + counted(sum.lexemes, "lexeme") + " read, cCnt " +
                 number(sum.cCnt));
}

// The explanation's lines ride along, so that a reader shows what the text
// form shows without working it out again.
std::string verdictJson(const std::string& text, const summary& sum) {
    std::string lines;
    for (const std::string& line : explanation(text, sum))
        lines += (lines.empty() ? "" : ", ") + jsonString(line);
    return jsonEvent("verdict")
        .number("byte", sum.walkStop)
        .text("reason", sum.reason)
        .text("why", sum.why)
        .json("lines", "[" + lines + "]")
        .done();
}

std::string stopJson(const summary& sum) {
    if (sum.tableResult == 0)
        return "null";
    return "{\"byte\": " + number(sum.walkStop) + ", \"found\": " + jsonString(sum.found) +
           ", \"expected\": [" + names(sum.expected) + "], \"reason\": " + jsonString(sum.reason) +
           "}";
}

// callcheck's figures are null where the descent was not run.
std::string descentJson(const summary& sum) {
    if (!sum.descentRan)
        return "null";
    return "{\"output\": " + jsonString(sum.callOutput) +
           ", \"result\": " + number(sum.callResult) + ", \"lexemes\": " + number(sum.lexemes) +
           ", \"cCnt\": " + number(sum.cCnt) + "}";
}

void summaryJson(const summary& sum, output& out) {
    out.line("{\"summary\": {\"text_bytes\": " + number(sum.textBytes) +
             ", \"tablecheck\": {\"output\": " + jsonString(sum.tableOutput) +
             ", \"steps\": " + number(sum.steps) + "}, \"callcheck\": " + descentJson(sum) +
             ", \"stop\": " + stopJson(sum) + "}}");
}

}  // namespace

summary trace(const std::string& text, const options& shown, output& out) {
    summary sum;
    sum.textBytes = static_cast<std::int32_t>(text.size());
    recorder rec(text, shown, out);
    out.line(shown.json ? vocabulary() : opening(text));
    if (shown.lexemes) {
        heading(out, true, shown,
                "Lexemes\n       #  bytes                code  terminal        text");
        lexemesRun(text, rec);
    }
    walkRun(text, rec, shown, out, sum);
    callsRun(text, rec, shown, out, sum);
    if (shown.verdict && !shown.json && sum.stackError == 0) {
        heading(out, true, shown, "Verdict");
        verdictText(text, sum, out);
    }
    if (shown.json && sum.stackError == 0) {
        if (shown.verdict && sum.tableResult != 0)
            out.line(verdictJson(text, sum));
        summaryJson(sum, out);
    }
    return sum;
}

summary summarize(const std::string& text) {
    output none(nullptr);
    return trace(text, options{false, false, false, false, true}, none);
}

}  // namespace exprtrace
