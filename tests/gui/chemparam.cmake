quarn_gui_test(gui_chemparam_test chemparam.cpp ViewGrids.h)
