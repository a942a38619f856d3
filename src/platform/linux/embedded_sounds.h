#pragma once
// The talking clock's voice clips and the hourly chime, the same WAVE files
// as the Windows program's resources, carried in the executable.
#include <string>

// The WAVE file of a sound by its lower-case name ("am0", "ripe" ...); empty
// when there is none of that name.
std::string EmbeddedSound(const std::string& Name);
