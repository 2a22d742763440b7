# The reader's portable sources (also built by the host test project).
set(Q9_XML_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/xml_token.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml_navigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml_open_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml_encoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_page_name_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/named_entity_table.cpp)
