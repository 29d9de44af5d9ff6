quarn_gui_test(gui_envviews_test envviews.cpp ViewGrids.h)
