// Development scenes are registered here.
