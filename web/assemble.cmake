# Makes the page from its parts: page.html with its markers replaced by the
# style, the pictures, the module, Graphviz, the workers and the script,
# each inlined. The script is the page's modules bundled from page.js.
file(READ ${source}/page.html html)
file(READ ${source}/page.css style)
file(READ ${source}/modulecall.js moduleCalls)
file(READ ${source}/worker.js worker)
file(READ ${source}/labworker.js labWorker)
file(READ ${graphviz} graphviz)
file(READ ${script} script)
file(READ ${module} tracer)
file(READ ${docs}/syntax-graph.svg syntaxGraph)
file(READ ${docs}/lexer-automaton.svg lexerAutomaton)
file(READ ${docs}/shift-automaton.svg shiftAutomaton)
file(READ ${descentSource} descentCode)

# The descent's own code, as callcheck's parser has it: parse and the five
# procedures, taken from the source on every build so that the page cannot
# show other code. It goes in as a JSON string, every "<" escaped so that
# nothing in it can end the script block that holds it.
string(FIND "${descentCode}" "template <descentWatcher watcher>\n[[gnu::noinline]] int parserWith<watcher>::parse" from)
string(FIND "${descentCode}" "// The programs' parser is compiled once" to)
if(from EQUAL -1 OR to EQUAL -1)
  message(FATAL_ERROR "the descent's procedures are not where the page looks for them")
endif()
math(EXPR length "${to} - ${from}")
string(SUBSTRING "${descentCode}" ${from} ${length} descentCode)
string(STRIP "${descentCode}" descentCode)
string(REPLACE "\\" "\\\\" descentCode "${descentCode}")
string(REPLACE "\"" "\\\"" descentCode "${descentCode}")
string(REPLACE "\n" "\\n" descentCode "${descentCode}")
string(REPLACE "<" "\\u003c" descentCode "${descentCode}")
set(descentCode "\"${descentCode}\"")

# An SVG inlined in HTML takes no XML prologue or document type.
foreach(picture syntaxGraph lexerAutomaton shiftAutomaton)
  string(FIND "${${picture}}" "<svg" start)
  string(SUBSTRING "${${picture}}" ${start} -1 ${picture})
endforeach()
# Graphviz holds its WebAssembly in a string of raw characters: a carriage
# return in it would reach the worker as a line feed.
foreach(part tracer worker labWorker moduleCalls graphviz script)
  string(FIND "${${part}}" "</script" closing)
  string(FIND "${${part}}" "<!--" opening)
  string(FIND "${${part}}" "\r" carriage)
  if(NOT closing EQUAL -1 OR NOT opening EQUAL -1 OR NOT carriage EQUAL -1)
    message(FATAL_ERROR "the ${part} holds </script, <!-- or a carriage return and cannot be inlined")
  endif()
endforeach()

foreach(part style:STYLE syntaxGraph:SYNTAX_GRAPH lexerAutomaton:LEXER_AUTOMATON
             shiftAutomaton:SHIFT_AUTOMATON descentCode:DESCENT_CODE moduleCalls:MODULE_CALLS
             worker:WORKER labWorker:LAB_WORKER graphviz:GRAPHVIZ tracer:TRACER script:SCRIPT)
  string(REPLACE ":" ";" pair ${part})
  list(GET pair 0 variable)
  list(GET pair 1 marker)
  string(REPLACE "<!--${marker}-->" "${${variable}}" html "${html}")
endforeach()
file(WRITE ${page} "${html}")
