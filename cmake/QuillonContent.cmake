# Packs the program's pages and pictures into collection blobs with our own
# collection code (tools/pack) and embeds them, with the pictures the
# controls draw from, as Qt resources in the library quillon_embedded.

add_executable(quillon-pack ${PROJECT_SOURCE_DIR}/tools/pack/main.cpp)
target_link_libraries(quillon-pack PRIVATE quillon_content)

set(QUILLON_DATA_DIR ${PROJECT_SOURCE_DIR}/src/content/data)
set(QUILLON_BLOB_DIR ${CMAKE_BINARY_DIR}/collections)
file(MAKE_DIRECTORY ${QUILLON_BLOB_DIR})

# quillon_collection(NAME FILES... [FLAGS flags...]): NAME.blob from FILES.
function(quillon_collection name)
  cmake_parse_arguments(C "" "" "FILES;FLAGS" ${ARGN})
  set(blob ${QUILLON_BLOB_DIR}/${name}.blob)
  add_custom_command(OUTPUT ${blob}
    COMMAND quillon-pack ${blob} ${C_FLAGS} ${C_FILES}
    DEPENDS quillon-pack ${C_FILES}
    COMMENT "Packing the ${name} collection"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY QUILLON_BLOBS ${blob})
endfunction()

file(GLOB page_files CONFIGURE_DEPENDS ${QUILLON_DATA_DIR}/pages/*.htm)
quillon_collection(htm FILES ${page_files} FLAGS --mess-name)

set(picture_dir ${QUILLON_DATA_DIR}/pictures)
file(GLOB collection_pictures CONFIGURE_DEPENDS
  ${picture_dir}/file/*.bmp ${picture_dir}/file/*.BMP
  ${picture_dir}/file/*.jpg ${picture_dir}/file/*.JPG
  ${picture_dir}/file/*.txt ${picture_dir}/file/*.TXT)
if(collection_pictures)
  quillon_collection(file FILES ${collection_pictures})
endif()
file(GLOB wood_pictures CONFIGURE_DEPENDS ${picture_dir}/fbd/*.jpg)
if(wood_pictures)
  quillon_collection(fbd FILES ${wood_pictures} FLAGS --strip-ext)
endif()
if(EXISTS ${picture_dir}/splash/SPLASH.BMP)
  quillon_collection(splash FILES ${picture_dir}/splash/SPLASH.BMP)
endif()

add_library(quillon_embedded STATIC ${PROJECT_SOURCE_DIR}/tools/pack/embedded.cpp)
target_link_libraries(quillon_embedded PUBLIC Qt6::Core)
get_property(blobs GLOBAL PROPERTY QUILLON_BLOBS)
set_source_files_properties(${blobs} PROPERTIES GENERATED TRUE)
qt_add_resources(quillon_embedded "collections" PREFIX "/collections" BASE ${QUILLON_BLOB_DIR}
  BIG_RESOURCES FILES ${blobs})

file(GLOB resource_pictures CONFIGURE_DEPENDS ${picture_dir}/res/*)
if(resource_pictures)
  qt_add_resources(quillon_embedded "pictures" PREFIX "/pictures" BASE ${picture_dir}/res
    BIG_RESOURCES FILES ${resource_pictures})
endif()
