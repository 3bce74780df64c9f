// Placeholder translation unit for a subsystem library that has no module yet.
