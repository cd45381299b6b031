# The page's parts, listed once: the web build depends on them, and
# assemble.cmake joins them into the one page. The scripts are modules
# that import what they use, bundled from page.js, the wiring: the models
# of the trace and of a grammar's analysis, the position and the wording
# (pure, tested under node), the pictures and the trees, a file each panel
# and the grammar's editor. The workers' scripts follow the module (and
# Graphviz) in the workers.
set(pageScripts
  model.js
  labmodel.js
  quizmodel.js
  earleymodel.js
  stepping.js
  wording.js
  pictures.js
  treeview.js
  standing.js
  techniques.js
  workerslot.js
  forkbox.js
  codepanel.js
  walkpanel.js
  descentpanel.js
  ll1panel.js
  shiftpanel.js
  earleypanel.js
  lexerpanel.js
  historypanel.js
  textpanel.js
  grammarpanel.js
  labpanels.js
  labview.js
  whypanel.js
  quiz.js
  grammareditor.js
  transforms.js
  pagestate.js
  address.js
  page.js)
set(workerScripts modulecall.js worker.js labworker.js)
set(pageFiles page.html page.css ${workerScripts} ${pageScripts})
set(pagePictures syntax-graph.svg lexer-automaton.svg shift-automaton.svg)
