"never reached";
