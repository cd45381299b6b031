// The transformations a course teaches, on a grammar as read: useless
// symbols removed, left recursion removed (direct and indirect, clearing
// empty productions and unit cycles first where they stand in the way), and
// left factoring, and the Chomsky normal form. Each answers the new grammar in the lab's notation,
// with a comment above each rule a step made or changed, and the steps as data: a list of changes
// to the grammar, each the productions it removes and adds and why; every result derives exactly
// the texts the grammar read derives.
#pragma once

#include "grammar/general/cyk.h"
#include "grammar/notation/grammar.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exprlab {

enum class transformation { leftRecursion, leftFactor, useless, cnf };

std::optional<transformation> transformationNamed(std::string_view name);
// "left-recursion, left-factor, useless or cnf", as a usage line lists them.
std::string transformationKeys();

struct transformStep {
    // unproductive, unreachable, empty, unit, substitute, direct, factor;
    // for the normal form start, terminal, split, empty, unit
    std::string step;
    std::string nonterminal;  // the one it worked on
    std::string text;         // what it did, in a sentence
    // The productions it took out and put in, "E -> E "+" T", as the
    // notation writes them, in the grammar's order.
    std::vector<std::string> removed;
    std::vector<std::string> added;
};

struct transformed {
    std::string grammar;  // in the notation; empty where refused
    std::vector<transformStep> steps;
    std::string refused;    // one line, where the transformation cannot be done
    std::string unchanged;  // why nothing changed, where nothing did
};

transformed transform(const grammar::grammar& g, transformation t);

// The grammar in Chomsky normal form as the transformation writes it, and
// as CYK reads it, over the terminals of the grammar read: that one even
// where the notation's limits keep the transformation from writing it.
struct chomsky {
    transformed written;
    std::optional<grammar::normalForm> form;
};
chomsky chomskyOf(const grammar::grammar& g);

// {"transformed": {"grammar": "...", "steps": [...]}}
std::string transformedJson(const transformed& t);

}  // namespace exprlab
