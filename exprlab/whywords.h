// whywords: why each fact of a grammar's sets and tables holds, in the
// sentences a learner reads: the chains the sets' rounds recorded, and
// the items of the LR(0) states behind each action and goto.
#pragma once

#include "grammar/explain/why.h"
#include "grammar/lr/lr0.h"
#include "grammar/lr/tables.h"

#include <string>

namespace exprlab {

std::string nullableWhy(const grammar::grammar& g, const grammar::reasons& r, grammar::symbol n);
std::string firstWhy(const grammar::grammar& g, const grammar::reasons& r, grammar::symbol n,
                     grammar::symbol t);
std::string followWhy(const grammar::grammar& g, const grammar::reasons& r, grammar::symbol n,
                      grammar::symbol t);
// Why production p stands in the LL(1) cell [n, t].
std::string ll1Why(const grammar::grammar& g, const grammar::grammarSets& s,
                   const grammar::reasons& r, std::size_t p, grammar::symbol t);
// Why an action stands in the SLR(1) cell of state k on t, or the goto of
// state k on a nonterminal.
std::string actionWhy(const grammar::grammar& g, const grammar::itemIndex& index,
                      const grammar::lr0Collection& states, const grammar::reasons& r,
                      std::size_t k, grammar::symbol t, const grammar::action& a);
std::string gotoWhy(const grammar::grammar& g, const grammar::itemIndex& index,
                    const grammar::lr0Collection& states, std::size_t k, grammar::symbol n,
                    std::int32_t to);

}  // namespace exprlab
