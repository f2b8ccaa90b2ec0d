// a kernel header
#pragma once
