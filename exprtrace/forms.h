// The two forms a trace is written in: a text in columns, for a reader, and
// JSON Lines, for scripts. Each renders every event of events.h as what it
// writes for it: one line, several joined by line feeds, or nothing (an
// empty string).
#pragma once

#include "exprtrace/events.h"

#include <string>
#include <string_view>

namespace exprtrace {

class textForm {
  public:
    explicit textForm(std::string_view source) : text(source) {}

    std::string render(const openingEvent& e) const;
    static std::string render(const headingEvent& e);
    static std::string render(const moveEvent& /*e*/) { return {}; }
    std::string render(const lexemeEvent& e) const;
    std::string render(const stepEvent& e) const;
    static std::string render(const walkEndEvent& e);
    static std::string render(const enterEvent& e);
    std::string render(const testEvent& e) const;
    std::string render(const needEvent& e) const;
    std::string render(const takeEvent& e) const;
    static std::string render(const leaveEvent& e);
    static std::string render(const descentEndEvent& e);
    std::string render(const shiftEvent& e) const;
    static std::string render(const shiftEndEvent& e);
    std::string render(const verdictEvent& e) const;
    static std::string render(const summaryEvent& /*e*/) { return {}; }

    // The head of the walk's table, whose columns the tests check.
    static std::string walkHeading();

  private:
    std::string_view text;
    std::string shown(const lexemeInfo& l) const;
};

class jsonForm {
  public:
    explicit jsonForm(std::string_view source) : text(source) {}

    static std::string render(const openingEvent& e);
    static std::string render(const headingEvent& /*e*/) { return {}; }
    static std::string render(const moveEvent& e);
    std::string render(const lexemeEvent& e) const;
    std::string render(const stepEvent& e) const;
    static std::string render(const walkEndEvent& e);
    static std::string render(const enterEvent& e);
    static std::string render(const testEvent& e);
    static std::string render(const needEvent& e);
    std::string render(const takeEvent& e) const;
    static std::string render(const leaveEvent& e);
    static std::string render(const descentEndEvent& e);
    std::string render(const shiftEvent& e) const;
    static std::string render(const shiftEndEvent& e);
    std::string render(const verdictEvent& e) const;
    static std::string render(const summaryEvent& e);

  private:
    std::string_view text;
};

}  // namespace exprtrace
