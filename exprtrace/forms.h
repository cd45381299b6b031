// The two forms a trace is written in: a text in columns, for a reader, and
// JSON Lines, for scripts. Each renders every event of events.h as what it
// writes for it: one line, several joined by line feeds, or nothing (an
// empty string), naming what the events number by the vocabulary.
#pragma once

#include "exprtrace/events.h"
#include "exprtrace/jsonline.h"
#include "exprtrace/output.h"
#include "exprtrace/vocabulary.h"

#include <string>
#include <string_view>

namespace exprtrace {

class textForm {
  public:
    textForm(std::string_view source, const vocabulary& words) : text(source), words(words) {}

    std::string render(const openingEvent& e) const;
    std::string render(const headingEvent& e) const;
    static std::string render(const moveEvent& /*e*/) { return {}; }
    std::string render(const lexemeEvent& e) const;
    std::string render(const stepEvent& e) const;
    std::string render(const walkEndEvent& e) const;
    std::string render(const enterEvent& e) const;
    std::string render(const testEvent& e) const;
    std::string render(const needEvent& e) const;
    std::string render(const takeEvent& e) const;
    std::string render(const leaveEvent& e) const;
    std::string render(const descentEndEvent& e) const;
    std::string render(const shiftEvent& e) const;
    std::string render(const shiftEndEvent& e) const;
    std::string render(const ll1Event& e) const;
    std::string render(const ll1EndEvent& e) const;
    std::string render(const verdictEvent& e) const;
    static std::string render(const summaryEvent& /*e*/) { return {}; }

    // The head of the walk's table, whose columns the tests check.
    static std::string walkHeading();

  private:
    std::string_view text;
    const vocabulary& words;
    std::string shown(const lexemeInfo& l) const;
    std::string shiftAction(const shiftEvent& e) const;
};

class jsonForm {
  public:
    jsonForm(std::string_view source, const vocabulary& words) : text(source), words(words) {}

    std::string render(const openingEvent& e) const;
    static std::string render(const headingEvent& /*e*/) { return {}; }
    static std::string render(const moveEvent& e);
    std::string render(const lexemeEvent& e) const;
    std::string render(const stepEvent& e) const;
    static std::string render(const walkEndEvent& e);
    std::string render(const enterEvent& e) const;
    std::string render(const testEvent& e) const;
    std::string render(const needEvent& e) const;
    std::string render(const takeEvent& e) const;
    std::string render(const leaveEvent& e) const;
    static std::string render(const descentEndEvent& e);
    std::string render(const shiftEvent& e) const;
    static std::string render(const shiftEndEvent& e);
    std::string render(const ll1Event& e) const;
    static std::string render(const ll1EndEvent& e);
    std::string render(const verdictEvent& e) const;
    static std::string render(const summaryEvent& e);

  private:
    std::string_view text;
    const vocabulary& words;
};

// Writes events in one form or the other.
class writer {
  public:
    writer(std::string_view source, const vocabulary& words, bool json, output& sink)
        : inJson(json), asText(source, words), asJson(source, words), out(sink) {}

    template <class event> void write(const event& e) {
        const std::string lines = inJson ? asJson.render(e) : asText.render(e);
        if (!lines.empty())
            out.line(lines);
    }

  private:
    bool inJson;
    textForm asText;
    jsonForm asJson;
    output& out;
};

}  // namespace exprtrace
