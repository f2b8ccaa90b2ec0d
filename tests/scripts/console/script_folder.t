"never run: the program is given a folder";
