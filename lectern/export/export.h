// Copy to File.
#pragma once

void SaveData();
