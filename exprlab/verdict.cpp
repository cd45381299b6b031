/*
 * Turns the outcomes of the derived techniques into the lines of the Verdict section. verdictText
 * goes through the techniques once, gathering their stops into accounts and noting who accepted
 * and who stopped undecided, then orders the accounts by byte and words each one. Whether Earley's
 * chart holds a sentence decides the wording: a text that is no sentence gets its reason from what
 * was found and expected, while a sentence is explained by the conflicts the rejecting runs
 * resolved. The accounts point into the labRuns passed in, so they must not outlive it.
 */
#include "exprlab/verdict.h"

#include "exprlab/generalreport.h"

#include "exprtrace/lexemes.h"
#include "exprtrace/output.h"
#include "exprtrace/verdict.h"

#include "lexer/terminal.h"

#include <algorithm>
#include <iterator>

namespace exprlab {

namespace {

// who and runs run in parallel: who[k] names the technique whose outcome is runs[k], which
// sentenceReason relies on when it pairs cells with names. The pointers are borrowed, while at and
// expected are copies from the first run that joined.
struct account {
    std::vector<std::string> who;
    std::vector<const outcome*> runs;
    exprtrace::lexemeInfo at;
    grammar::termSet expected = 0;
};

// The reason, from what was found and what would have been taken there:
// these hold for any grammar, where the programs' reasons know their own.
std::string reasonFor(const exprtrace::vocabulary& words, const account& a, std::string_view text) {
    const std::string found = foundName(words, a.at, text);
    if (!words.rules.isTerminal(a.at.term))
        return "a byte no terminal of the grammar begins with";
    // The end at index 0 or 1 counts as an empty text; at index 2, say, something stood before it,
    // so the text broke off instead.
    if (exprtrace::isEnd(a.at))
        return a.at.index <= 1 ? "the text is empty, and the grammar derives no empty sentence"
                               : "the text ends before a sentence of the grammar is complete";
    // Equality, not membership: the end must be the only thing expected. If another terminal could
    // also have come, the text could have gone on, and the general reason below applies.
    if (a.expected == grammar::only(lexer::termEnd))
        return "a sentence is complete before " + found + ", and nothing may follow it";
    return found + " cannot stand here";
}

// One name stands alone, two give "a and b", three give "a, b and c". The first position is tested
// before the last, so a single name gets no " and " in front; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return out;
}

void add(std::vector<account>& accounts, const char* who, const outcome& o) {
    if (!o.stop)
        return;
    // Runs share an account only if both the lexeme and the expected set agree. Two that stop at
    // the same lexeme but would have taken different terminals stay apart, since one expected line
    // could not be true of both.
    const auto same = std::find_if(accounts.begin(), accounts.end(), [&](const account& a) {
        return a.at.index == o.stop->at.index && a.expected == o.stop->what.expected;
    });
    if (same != accounts.end()) {
        same->who.emplace_back(who);
        same->runs.push_back(&o);
    } else {
        accounts.push_back({{who}, {&o}, o.stop->at, o.stop->what.expected});
    }
}

// The conflicts a run resolved on its way, as the Runs name cells: "state
// 9 on +", "S on ident".
std::vector<std::string> resolvedCells(const grammar::grammar& g, const labRuns& runs,
                                       const outcome& o) {
    std::vector<std::string> cells;
    // The run is recognised by its address, so o has to be the object inside runs and not a copy
    // of it. Any outcome other than runs.shift is described by the LL(1) cells.
    if (&o == &runs.shift)
        std::transform(runs.resolved.begin(), runs.resolved.end(), std::back_inserter(cells),
                       [&](const cell& c) {
                           return "state " + std::to_string(c.first) + " on " +
                                  std::string(g.shortNameOf(c.second));
                       });
    else
        std::transform(runs.ll1Resolved.begin(), runs.ll1Resolved.end(), std::back_inserter(cells),
                       [&](const ll1Cell& c) {
                           return std::string(g.nameOf(c.first)) + " on " +
                                  std::string(g.shortNameOf(c.second));
                       });
    return cells;
}

// A sentence a derived parse rejects: the conflict it resolved took the
// way the sentence does not go. Those that resolved the same cells are
// said together.
std::string sentenceReason(const grammar::grammar& g, const account& a, const labRuns& runs) {
    const bool one = a.who.size() == 1;
    std::string out = "a sentence of the grammar, which the derived " + joined(a.who) + " reject" +
                      (one ? "s" : "");
    // Each group pairs a list of cells with the techniques that resolved exactly that list, in the
    // order the runs were added.
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> groups;
    for (std::size_t k = 0; k < a.runs.size(); ++k) {
        const std::vector<std::string> cells = resolvedCells(g, runs, *a.runs[k]);
        // A run that resolved nothing has no conflict to blame and joins no group. If that holds
        // for the whole account, the text falls back to saying that the table lacks a way.
        if (cells.empty())
            continue;
        const auto same = std::find_if(groups.begin(), groups.end(),
                                       [&](const auto& x) { return x.first == cells; });
        if (same == groups.end())
            groups.push_back({cells, {"the " + a.who[k]}});
        else
            same->second.push_back("the " + a.who[k]);
    }
    if (groups.empty())
        return out + ": " + (one ? "its table lacks" : "their tables lack") +
               " a way the sentence takes";
    std::vector<std::string> because;
    for (const auto& [cells, who] : groups) {
        // Comparing sizes is enough, as a run joins at most one group. A group that covers the
        // whole account is called "it" or "they"; otherwise its techniques are named, because the
        // pronoun would take in runs that resolved other cells or none.
        const bool all = who.size() == a.who.size();
        because.push_back((all ? (one ? "it" : "they") : joined(who)) + " resolved " +
                          (cells.size() > 1 ? "the conflicts at " : "the conflict at ") +
                          joined(cells));
    }
    return out + ": " + joined(because) + ", and took a way the sentence does not";
}

}  // namespace

std::string foundName(const exprtrace::vocabulary& words, const exprtrace::lexemeInfo& l,
                      std::string_view text) {
    const std::string bytes = "\"" + exprtrace::shownText(exprtrace::bytesOf(l, text)) + "\"";
    if (exprtrace::isEnd(l))
        return "end of text";
    if (!words.rules.isTerminal(l.term))
        return "rejected byte " + bytes;
    // A word's bytes already say which terminal it is, so they stand alone in quotes; other kinds
    // need the terminal's name in front to say what the bytes were read as.
    return words.rules.kindOf(l.term) == grammar::terminalKind::word
               ? bytes
               : words.terminalLongName(l.term) + " " + bytes;
}

// The names come in order of terminal code, so equal sets read alike. Codes 1, 4 and 5 give three
// names as "a, b or c", and an empty set gives "nothing".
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
    // Earley's answer, not that of the derived parsers, decides below between "rejected" and
    // "malformed" and which function gives the reason.
    const bool sentence = runs.general.earley.chart.sentence;
    for (const techniqueRow& t : techniques) {
        const outcome& o = runs.*t.result;
        add(accounts, t.name, o);
        // Output alone does not count as accepting: a run that also has a stop is reported only
        // through its account.
        if (o.output && !o.stop)
            accepting.emplace_back(t.name);
        if (!o.stops.empty())
            stopped.emplace_back(t.name);
    }
    std::vector<std::string> out{"", "Verdict", "  " + grammarVerdict(words.rules, runs.general)};
    if (!accepting.empty())
        out.push_back("  well-formed: the derived " + joined(accepting) + " accept" +
                      (accepting.size() == 1 ? "s" : "") + " it");
    if (!stopped.empty())
        out.push_back("  undecided: the derived " + joined(stopped) + " stop" +
                      (stopped.size() == 1 ? "s" : "") + " before deciding, as Runs says");
    // Stable, so accounts that stop at the same byte keep the order in which the techniques are
    // listed.
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const account& x, const account& y) { return x.at.from < y.at.from; });
    const auto length = static_cast<std::int32_t>(text.size());
    for (const account& a : accounts) {
        out.push_back(std::string(sentence ? "  rejected" : "  malformed") + ": the derived " +
                      joined(a.who) + " stop" + (a.who.size() == 1 ? "s" : "") + " at byte " +
                      exprtrace::number(a.at.from) +
                      (a.at.from == length ? ", the end of the text" : ""));
        // The caret is placed under its byte by column, so each of these lines gets the same two
        // spaces; indenting only some would shift the mark.
        const std::vector<std::string> shown = exprtrace::caret(text, a.at.from);
        std::transform(shown.begin(), shown.end(), std::back_inserter(out),
                       [](const std::string& l) { return "  " + l; });
        out.push_back("    found:    " + foundName(words, a.at, text));
        out.push_back("    expected: " + expectedList(words, a.expected));
        out.push_back("    reason:   " + (sentence ? sentenceReason(words.rules, a, runs)
                                                   : reasonFor(words, a, text)));
    }
    return out;
}

}  // namespace exprlab
