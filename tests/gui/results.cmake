quarn_gui_test(gui_results_test results.cpp ViewGrids.h)
