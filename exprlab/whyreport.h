// Why each fact of a grammar's sets and tables holds: the chains as JSON,
// the sentences under headings for the text form, and the sentences by
// set member and table cell for the page.
#pragma once

#include "exprlab/staterange.h"
#include "exprlab/whywords.h"

#include "exprtrace/jsonline.h"

#include "grammar/analysis.h"

#include <functional>
#include <string>
#include <vector>

namespace exprlab {

// {"why": {"nullable": {N: p}, "first": {N: {t: chain}}, "follow": {N: {t: chain}}}}
std::string whyJson(const grammar::analysis& a, const grammar::reasons& r);

std::vector<std::string> whyText(const grammar::analysis& a, const grammar::reasons& r);
// The same, a line at a time: the reasons of a big grammar's tables fill
// hundreds of megabytes.
void whyText(const grammar::analysis& a, const grammar::reasons& r,
             const std::function<void(const std::string&)>& write);

// {"reasons": {"nullable": {N: text}, "first": {N: {t: text}}, "follow": ...,
//  "ll1": {"N t": [text, ...]}, "action": {"k t": [text, ...]}, "goto": {"k N": text}}}
std::string reasonsJson(const grammar::analysis& a, const grammar::reasons& r);
// The same, a piece at a time, the ACTION and GOTO cells of the states given
// alone: a reader that takes a table's rows as it shows them takes their
// reasons with them, {"reasons": {"action": ..., "goto": ...}} in
// tableRowsJson's answer.
void reasonsJson(const grammar::analysis& a, const grammar::reasons& r, stateRange rows,
                 const exprtrace::jsonLine::writer& write);
void cellReasonsJson(exprtrace::jsonLine& j, const grammar::analysis& a, const grammar::reasons& r,
                     stateRange rows);

}  // namespace exprlab
