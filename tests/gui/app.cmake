# Starts the real program, so the program must be built first.
quarn_gui_test(gui_app_test app.cpp)
add_dependencies(gui_app_test quarn)
target_compile_definitions(gui_app_test PRIVATE QUARN_BINARY="$<TARGET_FILE:quarn>")
