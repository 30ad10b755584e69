#pragma once

// The identifier of this build, made when it was built: the version, the commit and a mark for
// uncommitted changes (a digest of the sources where there is no git), so that every build of
// different code counts as an update. --build-id overrides it.
const char* BuildIdentifier();
