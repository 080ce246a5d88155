#pragma once

// Registers the pictures compiled into the core library. The library is
// static, so its resources are linked only when something calls this.
void InitResources();
