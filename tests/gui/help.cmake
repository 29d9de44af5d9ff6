quarn_gui_test(gui_help_test help.cpp)
