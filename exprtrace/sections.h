// One section of a trace: its heading, where it is shown, and one run of a
// technique over the text, as its program runs it, with the recorder given
// to the parser as its watcher. The tracer runs the programs' parsers so;
// the lab runs those it derives from a learner's grammar the same way.
#pragma once

#include "exprtrace/events.h"
#include "exprtrace/forms.h"
#include "exprtrace/recorder.h"

#include "lexer/lexanalyzer.h"

#include <string>

namespace exprtrace {

// parse(analyzer) over a fresh reader and analyzer of text; answers what it
// answered and the lexemes handed out.
template <class parseT>
auto runSection(section which, const std::string& text, recorder& rec, writer& forms,
                const options& shown, parseT parse) {
    rec.begin(which);
    if (shown.shows(which))
        forms.write(headingEvent{which});
    return lexer::overText(text.c_str(), rec.vocabularyOf().lexerGraph(), parse);
}

// The lexer alone, to the end of the text.
void lexemesSection(const std::string& text, recorder& rec, writer& forms, const options& shown);

}  // namespace exprtrace
