# Makes the page from its parts: page.html with its markers replaced by the
# style, the pictures, the module and the script, each inlined.
file(READ ${source}/page.html html)
file(READ ${source}/page.css style)
file(READ ${source}/page.js script)
file(READ ${module} tracer)
file(READ ${docs}/syntax-graph.svg syntaxGraph)
file(READ ${docs}/lexer-automaton.svg lexerAutomaton)

# An SVG inlined in HTML takes no XML prologue or document type.
foreach(picture syntaxGraph lexerAutomaton)
  string(FIND "${${picture}}" "<svg" start)
  string(SUBSTRING "${${picture}}" ${start} -1 ${picture})
endforeach()
string(FIND "${tracer}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "the module holds </script and cannot be inlined")
endif()

foreach(part style:STYLE syntaxGraph:SYNTAX_GRAPH lexerAutomaton:LEXER_AUTOMATON
             tracer:TRACER script:SCRIPT)
  string(REPLACE ":" ";" pair ${part})
  list(GET pair 0 variable)
  list(GET pair 1 marker)
  string(REPLACE "<!--${marker}-->" "${${variable}}" html "${html}")
endforeach()
file(WRITE ${page} "${html}")
