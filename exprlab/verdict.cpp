#include "exprlab/verdict.h"

#include "exprtrace/lexemes.h"
#include "exprtrace/output.h"
#include "exprtrace/verdict.h"

#include "lexer/terminal.h"

#include <algorithm>
#include <iterator>

namespace exprlab {

namespace {

struct account {
    std::vector<std::string> who;
    exprtrace::lexemeInfo at;
    grammar::termSet expected = 0;
};

// The reason, from what was found and what would have been taken there:
// these hold for any grammar, where the programs' reasons know their own.
std::string reasonFor(const exprtrace::vocabulary& words, const account& a, std::string_view text) {
    const std::string found = foundName(words, a.at, text);
    if (!words.rules.isTerminal(a.at.term))
        return "a byte no terminal of the grammar begins with";
    if (exprtrace::isEnd(a.at))
        return a.at.index <= 1 ? "the text is empty, and the grammar derives no empty sentence"
                               : "the text ends before a sentence of the grammar is complete";
    if (a.expected == grammar::only(lexer::termEnd))
        return "a sentence is complete before " + found + ", and nothing may follow it";
    return found + " cannot stand here";
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

void add(std::vector<account>& accounts, const char* who, const outcome& o) {
    if (!o.stop)
        return;
    const auto same = std::find_if(accounts.begin(), accounts.end(), [&](const account& a) {
        return a.at.index == o.stop->at.index && a.expected == o.stop->what.expected;
    });
    if (same != accounts.end())
        same->who.emplace_back(who);
    else
        accounts.push_back({{who}, o.stop->at, o.stop->what.expected});
}

}  // namespace

std::string foundName(const exprtrace::vocabulary& words, const exprtrace::lexemeInfo& l,
                      std::string_view text) {
    const std::string bytes = "\"" + exprtrace::shownText(exprtrace::bytesOf(l, text)) + "\"";
    if (exprtrace::isEnd(l))
        return "end of text";
    if (!words.rules.isTerminal(l.term))
        return "rejected byte " + bytes;
    return words.rules.kindOf(l.term) == grammar::terminalKind::word
               ? bytes
               : words.terminalLongName(l.term) + " " + bytes;
}

std::string expectedList(const exprtrace::vocabulary& words, grammar::termSet expected) {
    std::vector<std::string> names;
    for (std::int32_t t = 0; t < words.rules.terminalCount(); ++t)
        if (grammar::holds(expected, t))
            names.push_back(words.rules.kindOf(t) == grammar::terminalKind::word
                                ? "\"" + std::string(words.rules.nameOf(t)) + "\""
                                : words.terminalLongName(t));
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return out.empty() ? "nothing" : out;
}

std::vector<std::string> verdictText(const exprtrace::vocabulary& words, std::string_view text,
                                     const labRuns& runs) {
    std::vector<account> accounts;
    std::vector<std::string> accepting;
    std::vector<std::string> stopped;
    for (const techniqueRow& t : techniques) {
        const outcome& o = runs.*t.result;
        add(accounts, t.name, o);
        if (o.output && !o.stop)
            accepting.emplace_back(t.name);
        if (!o.stops.empty())
            stopped.emplace_back(t.name);
    }
    if (accounts.empty() && accepting.empty() && stopped.empty())
        return {};
    std::vector<std::string> out{"", "Verdict"};
    if (!accepting.empty())
        out.push_back("  well-formed: the derived " + joined(accepting) + " accept" +
                      (accepting.size() == 1 ? "s" : "") + " it");
    if (!stopped.empty())
        out.push_back("  undecided: the derived " + joined(stopped) + " stop" +
                      (stopped.size() == 1 ? "s" : "") + " before deciding, as Runs says");
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const account& x, const account& y) { return x.at.from < y.at.from; });
    const auto length = static_cast<std::int32_t>(text.size());
    for (const account& a : accounts) {
        out.push_back("  malformed: the derived " + joined(a.who) + " stop" +
                      (a.who.size() == 1 ? "s" : "") + " at byte " + exprtrace::number(a.at.from) +
                      (a.at.from == length ? ", the end of the text" : ""));
        const std::vector<std::string> shown = exprtrace::caret(text, a.at.from);
        std::transform(shown.begin(), shown.end(), std::back_inserter(out),
                       [](const std::string& l) { return "  " + l; });
        out.push_back("    found:    " + foundName(words, a.at, text));
        out.push_back("    expected: " + expectedList(words, a.expected));
        out.push_back("    reason:   " + reasonFor(words, a, text));
    }
    return out;
}

}  // namespace exprlab
