// The SDL backend (in progress).
