// the embedding header
#pragma once
