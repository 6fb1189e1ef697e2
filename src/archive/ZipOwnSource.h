#pragma once

#include <zip.h>

// What the program's own libzip sources have in common. Each source owns its
// state from the moment the source exists: libzip deletes it through the
// source's ZIP_SOURCE_FREE.

// The answers every such source gives alike: its last error, its end, and
// "not supported" for any other command.
template <typename State>
zip_int64_t answerCommonCommand(State *state, zip_error_t *error, void *data, zip_uint64_t length,
                                zip_source_cmd_t command) {
    switch (command) {
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(error, data, length);
    case ZIP_SOURCE_FREE:
        delete state;
        return 0;
    default:
        zip_error_set(error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The commands of a source that hands libzip the bytes of one entry.
inline zip_int64_t entrySourceCommands() {
    return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                          ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                          ZIP_SOURCE_GET_FILE_ATTRIBUTES, -1);
}

// Opens an archive on a source of the program's own over state. Null, with
// *error set, when either step fails; state is deleted then.
template <typename State>
zip_t *openOnOwnSource(State *state, zip_source_callback callback, int flags, int *error) {
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    zip_source_t *source = zip_source_function_create(callback, state, &sourceError);
    if (source == nullptr) {
        *error = zip_error_code_zip(&sourceError);
        zip_error_fini(&sourceError);
        delete state;
        return nullptr;
    }
    zip_t *archive = zip_open_from_source(source, flags, &sourceError);
    if (archive == nullptr) {
        *error = zip_error_code_zip(&sourceError);
        zip_source_free(source);
    }
    zip_error_fini(&sourceError);
    return archive;
}
