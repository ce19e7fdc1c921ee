#pragma once

// The process-wide objects that module start-up makes before the main
// window: the error log's and the settings file's paths, the one user
// profile with its default answer keys, and the command queue.
void StartModules();
