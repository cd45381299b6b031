# The page's parts, listed once: the web build depends on them, and
# assemble.cmake joins them into the one page. The scripts come in the
# order they need each other: the model of the trace, the position and the
# wording (pure, tested under node), the pictures and the trees, a file
# each panel, and last the wiring.
set(pageScripts
  model.js
  stepping.js
  wording.js
  pictures.js
  treeview.js
  standing.js
  codepanel.js
  walkpanel.js
  descentpanel.js
  shiftpanel.js
  lexerpanel.js
  historypanel.js
  textpanel.js
  grammarpanel.js
  page.js)
set(pageFiles page.html page.css worker.js ${pageScripts})
set(pagePictures syntax-graph.svg lexer-automaton.svg shift-automaton.svg)
