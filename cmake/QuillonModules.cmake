# Common compile settings shared by every target of the project.
add_library(quillon_options INTERFACE)
target_compile_options(quillon_options INTERFACE -Wall -Wextra -Wpedantic
  -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor -Wshadow -Wconversion -Wsign-conversion)
target_include_directories(quillon_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(QUILLON_WERROR)
  target_compile_options(quillon_options INTERFACE -Werror)
endif()
if(QUILLON_SANITIZE)
  target_compile_options(quillon_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quillon_options INTERFACE -fsanitize=address,undefined)
endif()

set(QUILLON_MODULES "" CACHE INTERNAL "")


# quillon_module(NAME [DEPS module...] [QT target...] [LIBS target...])
# Builds src/NAME/*.cpp into the static library quillon_NAME. A folder with no
# sources yet becomes an interface library, so later modules can still name it.
function(quillon_module name)
  cmake_parse_arguments(M "" "" "DEPS;QT;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.h)
  # The folder's model files form their own library (see quillon_model).
  if(TARGET quillon_${name}_model)
    get_target_property(model_files quillon_${name}_model SOURCES)
    list(REMOVE_ITEM sources ${model_files})
    list(APPEND dep_targets_model quillon_${name}_model)
  endif()
  set(target quillon_${name})
  foreach(dep IN LISTS M_DEPS)
    if(NOT dep IN_LIST QUILLON_MODULES)
      message(FATAL_ERROR "Module ${name} depends on ${dep}, which is not declared before it")
    endif()
  endforeach()
  list(TRANSFORM M_DEPS PREPEND quillon_ OUTPUT_VARIABLE dep_targets)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    # Third-party libraries stay out of the public headers: linked PRIVATE.
    target_link_libraries(${target} PUBLIC quillon_options ${dep_targets} ${dep_targets_model} ${M_QT})
    target_link_libraries(${target} PRIVATE ${M_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE quillon_options ${dep_targets} ${dep_targets_model} ${M_QT} ${M_LIBS})
  endif()
  # Remember everything this module may include, for the layering check.
  set(closure ${M_DEPS})
  foreach(dep IN LISTS M_DEPS)
    list(APPEND closure ${QUILLON_REACH_${dep}})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set(QUILLON_REACH_${name} ${closure} CACHE INTERNAL "")
  set(QUILLON_MODULES ${QUILLON_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# quillon_model(FOLDER FILES name... [MODELS model...])
# The files src/FOLDER/name.cpp (with their headers) as the library
# quillon_FOLDER_model: code without a display, linked with no Qt at all, so
# the linker proves that pitches, tunings, geometry and drill choice need no
# widgets. Declared before the folder's module, which then links it.
function(quillon_model folder)
  cmake_parse_arguments(M "" "" "FILES;MODELS" ${ARGN})
  set(sources "")
  foreach(file IN LISTS M_FILES)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/src/${folder}/${file}.cpp)
  endforeach()
  set(target quillon_${folder}_model)
  add_library(${target} STATIC ${sources})
  list(TRANSFORM M_MODELS PREPEND quillon_ OUTPUT_VARIABLE model_targets)
  list(TRANSFORM model_targets APPEND _model)
  target_link_libraries(${target} PUBLIC quillon_options ${model_targets})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# Writes one line per module, "name: allowed modules...", for scripts/check_layering.sh.
function(quillon_write_layering file)
  set(text "")
  foreach(m IN LISTS QUILLON_MODULES)
    string(REPLACE ";" " " reach "${QUILLON_REACH_${m}}")
    string(APPEND text "${m}: ${reach}\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
