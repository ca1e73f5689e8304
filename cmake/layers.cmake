# The libraries of the program, one per subject and layer, from the bottom up: each one's folder
# under src/ and the libraries it builds on. The build links each library to those (CMakeLists.txt)
# and the layer check holds each one's includes to them (cmake/checklayers.cmake): this is the one
# place they are written.
set(quilbran_layers scores base chart widgets printing helpviewer report ui/info ui/main app)
set(quilbran_links_scores "")
set(quilbran_links_base "")
set(quilbran_links_chart "base;scores")
set(quilbran_links_widgets "chart;base")
set(quilbran_links_printing "chart;base")
set(quilbran_links_helpviewer "widgets;base")
set(quilbran_links_report "printing;widgets;chart;base;scores")
set(quilbran_links_ui/info "helpviewer;widgets;base;scores")
set(quilbran_links_ui/main "ui/info;report;printing;widgets;chart;base;scores")
set(quilbran_links_app "ui/main;ui/info;report;widgets;base")

# The target of the library in folder `dir`: quilbran_ui_main for ui/main.
function(quilbran_layer_target dir out)
  string(REPLACE "/" "_" id "${dir}")
  set(${out} quilbran_${id} PARENT_SCOPE)
endfunction()
