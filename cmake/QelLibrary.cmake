# One library per subsystem folder: every .cpp of the folder is compiled in,
# so adding a file needs no edit here.
function(qel_library name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  if(QEL_HEADER_CHECK)
    qel_header_check(${name} ${dir})
  endif()
  set_property(GLOBAL APPEND PROPERTY QEL_LIBRARIES ${name})
  set_property(TARGET ${name} PROPERTY QEL_FOLDER ${dir})
endfunction()

# Writes the rules of cmake/IncludeLayering.cmake from the libraries' link
# lines: for each library's folder, the folders of every library it links,
# directly or through others. Called once every library is made.
function(qel_include_layering_rules file)
  get_property(libraries GLOBAL PROPERTY QEL_LIBRARIES)
  set(text "")
  foreach(library IN LISTS libraries)
    set(reached "")
    set(pending ${library})
    while(pending)
      list(POP_FRONT pending current)
      get_target_property(links ${current} LINK_LIBRARIES)
      get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
      foreach(linked IN LISTS links interface)
        if(linked IN_LIST libraries AND NOT linked IN_LIST reached)
          list(APPEND reached ${linked})
          list(APPEND pending ${linked})
        endif()
      endforeach()
    endwhile()
    get_target_property(folder ${library} QEL_FOLDER)
    set(line "${folder}")
    foreach(linked IN LISTS reached)
      get_target_property(theirs ${linked} QEL_FOLDER)
      string(APPEND line " ${theirs}")
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
endfunction()

# Every header of the folder compiles on its own. A header that its own
# source (x.cpp beside x.h) includes before anything else is proven so by
# the library's build; every other header gets a generated source that
# includes it first (twice, for its include guard), compiled with the
# library's include paths and dependencies as part of the build. The sources
# are rewritten only when their text changes, so a later build compiles only
# the checks of headers that changed or whose includes did.
function(qel_header_check name dir)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/src/${dir}/*.h")
  set(checks "")
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "\\.h$" ".cpp" source "${CMAKE_SOURCE_DIR}/src/${header}")
    if(EXISTS "${source}")
      file(STRINGS "${source}" first REGEX "^[ \t]*#" LIMIT_COUNT 1)
      if(first STREQUAL "#include \"${header}\"")
        continue()
      endif()
    endif()
    string(REGEX REPLACE "\\.h$" ".cpp" check "${CMAKE_BINARY_DIR}/header_check/${header}")
    file(CONFIGURE OUTPUT "${check}"
         CONTENT "// Generated: ${header} compiles on its own.\n#include \"${header}\"\n#include \"${header}\"\n"
         @ONLY)
    list(APPEND checks "${check}")
  endforeach()
  if(checks)
    add_library(${name}_header_check OBJECT ${checks})
    target_link_libraries(${name}_header_check PRIVATE ${name})
    # Only the headers' own text is checked: no code to optimise.
    target_compile_options(${name}_header_check PRIVATE -O0)
  endif()
endfunction()

# One test program per test folder, from every *_test.cpp in it.
function(qel_tests name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*_test.cpp")
  if(sources)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE qel_test_support ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE QEL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
    # The calculation helper is copied beside the test programs.
    add_dependencies(${name} qelombix-calc)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 600 LABELS ${name})
  endif()
endfunction()
