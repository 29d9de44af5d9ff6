# The chemical parameters view.
target_sources(quarn_gui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/frmChemParam.h ${CMAKE_CURRENT_LIST_DIR}/frmChemParam.cpp)
