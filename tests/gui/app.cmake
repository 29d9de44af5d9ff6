# Starts the real program, so the program and its data must be built first.
quarn_gui_test(gui_app_test app.cpp)
add_dependencies(gui_app_test quarn)
if(COMMAND quarn_needs_program_data)
  quarn_needs_program_data(gui_app_test)
endif()
target_compile_definitions(gui_app_test PRIVATE QUARN_BINARY="$<TARGET_FILE:quarn>")
